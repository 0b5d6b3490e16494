# Every third-party library comes from Debian packages that scripts/setup.sh installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(PNG REQUIRED)
find_package(boost_stacktrace_backtrace REQUIRED CONFIG)
# Flat hash maps, for the tables keyed by ids on the hot paths.
find_package(absl REQUIRED CONFIG)

# The JDK: javac and add_jar build the Java stand-ins; jni.h and libjvm.so come from the same JDK
# (the JVM is loaded at run time, never linked).
find_package(Java 17 REQUIRED COMPONENTS Development)
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  get_filename_component(vyr_javac "${Java_JAVAC_EXECUTABLE}" REALPATH)
  get_filename_component(vyr_jdk_bin "${vyr_javac}" DIRECTORY)
  get_filename_component(JAVA_HOME "${vyr_jdk_bin}" DIRECTORY)
endif()
find_package(JNI 17 REQUIRED COMPONENTS JVM)
include(UseJava)

pkg_check_modules(VYR_BSON REQUIRED IMPORTED_TARGET libbson-1.0)
pkg_check_modules(VYR_PROTOBUF REQUIRED IMPORTED_TARGET protobuf)
pkg_check_modules(VYR_ZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(VYR_DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(VYR_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(vyr::bson ALIAS PkgConfig::VYR_BSON)
add_library(vyr::protobuf ALIAS PkgConfig::VYR_PROTOBUF)
add_library(vyr::zip ALIAS PkgConfig::VYR_ZIP)
add_library(vyr::deflate ALIAS PkgConfig::VYR_DEFLATE)
add_library(vyr::httplib ALIAS PkgConfig::VYR_HTTPLIB)

add_library(vyr_stacktrace INTERFACE)
target_link_libraries(vyr_stacktrace INTERFACE Boost::stacktrace_backtrace ${CMAKE_DL_LIBS})
target_compile_definitions(vyr_stacktrace INTERFACE BOOST_STACKTRACE_LINK BOOST_STACKTRACE_USE_BACKTRACE)
add_library(vyr::stacktrace ALIAS vyr_stacktrace)

if(VYR_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VYR_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
