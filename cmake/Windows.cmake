# The Windows build (scripts/build-windows.sh): the portable code that builds
# for Windows today, the Win32 services of platform/win32, and their tests,
# which ctest runs under Wine in a Wine prefix of the tests' own.
set(WGQB_WINDOWS ON)
add_compile_definitions(UNICODE _UNICODE WINVER=0x0A00 _WIN32_WINNT=0x0A00 NOMINMAX
                        WIN32_LEAN_AND_MEAN)
set(CMAKE_CROSSCOMPILING_EMULATOR sh;${CMAKE_SOURCE_DIR}/tests/win32/run-under-wine.sh;${CMAKE_BINARY_DIR}/wine)

find_package(Threads REQUIRED)
# PNG and JPEG pictures decode through the cross-built libpng and
# libjpeg-turbo (over the mingw zlib), as on Linux, into the same portable
# pixels.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
include_directories(${CMAKE_SOURCE_DIR})
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

add_subdirectory(platform)
add_subdirectory(core)
add_subdirectory(controls)

# Third-party libraries cross-built from Debian's sources
# (scripts/build-windows-libraries.sh), linked statically.
find_package(pugixml CONFIG REQUIRED)
find_path(SODIUM_INCLUDE_DIR sodium.h REQUIRED)
find_library(SODIUM_LIBRARY NAMES libsodium.a REQUIRED)
add_library(wgqb_sodium INTERFACE)
target_include_directories(wgqb_sodium INTERFACE ${SODIUM_INCLUDE_DIR})
target_compile_definitions(wgqb_sodium INTERFACE SODIUM_STATIC)
target_link_libraries(wgqb_sodium INTERFACE ${SODIUM_LIBRARY})

# The parts of the application's folders that build for Windows as they are,
# until their folders' own lists do.
add_library(wgqb_signature STATIC windows/InstallerSignature.cpp)
target_link_libraries(wgqb_signature PUBLIC wgqb_sodium)
add_subdirectory(popup)

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests/win32)
endif()
