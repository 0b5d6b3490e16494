// Built without linking the core library: it loads it the way Android loads every native
// library (System.loadLibrary is a dlopen), and a desktop host that brings the runtime in late
// does the same. A library that needs static TLS is refused here with "cannot allocate memory in
// static TLS block".

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace
{

TEST(CoreLibraryDlopenTest, ProgramThatDoesNotLinkTheCoreLibraryLoadsIt)
{
    ASSERT_EQ(dlsym(RTLD_DEFAULT, "_ZN3Vyr7VyrTask16ExceptionHandlerE"), nullptr)
        << "this program must not link the core library";
    void* library = dlopen(VYR_CORE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    const char* error = library == nullptr ? dlerror() : nullptr;
    ASSERT_NE(library, nullptr) << error;
    EXPECT_NE(dlsym(library, "_ZN3Vyr7VyrTask16ExceptionHandlerE"), nullptr) << "the task library's hook";
}

}  // namespace
