# The Windows build's libraries: all static, from the prefixes scripts/windows-deps.sh fills.

# One self-contained .exe each: the C++ and thread run-times go in too.
add_link_options(-static)
# windows.h without its min/max macros and the rarely used parts.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

# hidapi's Windows backend; the sources write <hidapi/hidapi.h> as on Linux.
find_package(hidapi CONFIG REQUIRED)
find_path(HIDAPI_PARENT_INCLUDE_DIR hidapi/hidapi.h REQUIRED)
add_library(touchtuner-hidapi INTERFACE)
target_include_directories(touchtuner-hidapi INTERFACE ${HIDAPI_PARENT_INCLUDE_DIR})
target_link_libraries(touchtuner-hidapi INTERFACE hidapi::hidapi)
set(TOUCHTUNER_HIDAPI touchtuner-hidapi)
set(TOUCHTUNER_PTY_LIBRARY "")

if(TOUCHTUNER_BUILD_GUI)
  # A static wxWidgets needs the libraries under xrc named as well (scripts/windows-deps.sh builds
  # these and no others).
  set(TOUCHTUNER_WX_COMPONENTS xrc xml core base)
  # wx-config of the cross prefix, never the host's.
  find_program(wxWidgets_CONFIG_EXECUTABLE wx-config PATHS ${CMAKE_FIND_ROOT_PATH} PATH_SUFFIXES bin
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

  # spdlog and fmt as header-only libraries.
  find_path(SPDLOG_INCLUDE_DIR spdlog/spdlog.h REQUIRED)
  add_library(spdlog::spdlog INTERFACE IMPORTED)
  target_include_directories(spdlog::spdlog INTERFACE ${SPDLOG_INCLUDE_DIR})
  target_compile_definitions(spdlog::spdlog INTERFACE FMT_HEADER_ONLY)

  # The maintained fork of the chart widget, compiled against this wxWidgets; an imported target, so
  # that its header is a system header whose warnings are not ours.
  find_path(MATHPLOT_INCLUDE_DIRS mathplot.h REQUIRED)
  find_library(MATHPLOT_LIBRARY_FILE mathplot REQUIRED)
  add_library(touchtuner-mathplot STATIC IMPORTED)
  set_target_properties(touchtuner-mathplot PROPERTIES
    IMPORTED_LOCATION ${MATHPLOT_LIBRARY_FILE}
    INTERFACE_INCLUDE_DIRECTORIES ${MATHPLOT_INCLUDE_DIRS})
  set(MATHPLOT_LIBRARY touchtuner-mathplot)
  set(TOUCHTUNER_CHART_ADAPTER ${PROJECT_SOURCE_DIR}/src/ui/chart/mathplot-fork)
endif()
