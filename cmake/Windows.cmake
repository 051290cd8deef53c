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
add_subdirectory(popup)
add_subdirectory(assets)
add_subdirectory(windows)
add_subdirectory(uninstall)

# The program's resources: its icon, made of the artwork's PNG icons, and its
# manifest (DPI awareness, common controls, Windows 10).
enable_language(RC)
set(WGQB_ICON_SOURCES "")
set(WGQB_ICON_ENTRIES "")
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  set(png ${CMAKE_SOURCE_DIR}/assets/icons/hicolor/${size}x${size}/apps/wgqb.png)
  list(APPEND WGQB_ICON_SOURCES ${png})
  list(APPEND WGQB_ICON_ENTRIES ${size}=${png})
endforeach()
set(WGQB_ICON ${CMAKE_BINARY_DIR}/resources/wgqb.ico)
add_custom_command(OUTPUT ${WGQB_ICON}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/png-icon.sh ${WGQB_ICON} ${WGQB_ICON_ENTRIES}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/png-icon.sh ${WGQB_ICON_SOURCES}
  COMMENT "Making the program's icon")
add_custom_target(wgqb_icon DEPENDS ${WGQB_ICON})
add_library(wgqb_win32_resources OBJECT app/wgqb.rc)
target_include_directories(wgqb_win32_resources PRIVATE ${CMAKE_BINARY_DIR}/resources
                           ${CMAKE_SOURCE_DIR}/app)
set_source_files_properties(app/wgqb.rc PROPERTIES OBJECT_DEPENDS
  "${WGQB_ICON};${CMAKE_SOURCE_DIR}/app/wgqb.manifest")
add_dependencies(wgqb_win32_resources wgqb_icon)

add_subdirectory(app)

include(CTest)
if(BUILD_TESTING)
  add_subdirectory(tests/win32)
endif()
add_subdirectory(tools/installer/windows)
