#pragma once

// For a program that starts the embedded JVM (JniBridge::StartEmbedded) and may run under the
// sanitizers: include in exactly one source file of the program (never in a library's: the
// defaults are the program's).
//
// The JVM handles SIGSEGV itself (null checks, safepoint polls, stack banging), so the sanitizers
// must leave that signal to it. LeakSanitizer cannot walk the dynamic TLS of the JVM's threads
// (their thread vectors hold ranges it faults on), so it skips thread-local storage here; what
// only thread-local storage holds (OpenSSL's per-thread state) and what the JVM keeps for its
// whole life (its zip readers, its own allocations) are therefore not leaks. These defaults apply to
// such programs only, before the options given in the environment.

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the sanitizers' hook
extern "C" [[gnu::used, gnu::visibility("default")]] inline const char* __asan_default_options()
{
    return "handle_segv=0:allow_user_segv_handler=1:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0";
}

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the sanitizers' hook
extern "C" [[gnu::used, gnu::visibility("default")]] inline const char* __lsan_default_options()
{
    return "use_tls=0";
}

// The dynamic linker keeps the global symbol scope it grows for a module opened with global scope
// (the hot-update model) for the life of the process, which a program that also loads the game's
// code does.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the sanitizers' hook
extern "C" [[gnu::used, gnu::visibility("default")]] inline const char* __lsan_default_suppressions()
{
    return "leak:/usr/lib/jvm/"
           "\nleak:libjvm.so\nleak:inflateInit2_\nleak:CRYPTO_zalloc\nleak:add_to_global_resize\n";
}

// The JVM synchronises through its own atomics and fences, which ThreadSanitizer does not see.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the sanitizers' hook
extern "C" [[gnu::used, gnu::visibility("default")]] inline const char* __tsan_default_suppressions()
{
    return "race:libjvm.so\nrace:libjava.so\nmutex:libjvm.so\nsignal:libjvm.so\n";
}

// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp): the sanitizers' hook
extern "C" [[gnu::used, gnu::visibility("default")]] inline const char* __tsan_default_options()
{
    return "handle_segv=0:allow_user_segv_handler=1:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0";
}
