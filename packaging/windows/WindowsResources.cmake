# Icon and version information for each Windows program, as a resource compiled into the .exe.

find_program(ICOTOOL icotool REQUIRED)
set(WINDOWS_ICON ${CMAKE_BINARY_DIR}/touchtuner.ico)
set(ICON_PNG ${PROJECT_SOURCE_DIR}/packaging/icons/hicolor/256x256/apps/touchtuner.png)
# The 256-pixel PNG inside an icon container; Windows scales it for the smaller views.
add_custom_command(
  OUTPUT ${WINDOWS_ICON}
  COMMAND ${ICOTOOL} --create --raw=${ICON_PNG} --output=${WINDOWS_ICON}
  DEPENDS ${ICON_PNG}
  COMMENT "Making touchtuner.ico"
  VERBATIM)
add_custom_target(touchtuner-windows-icon DEPENDS ${WINDOWS_ICON})

# touchtuner_windows_resource(TARGET DESCRIPTION [WX]): WX adds wxWidgets' own resources (the
# manifest that turns on the current common controls and DPI awareness).
function(touchtuner_windows_resource target description)
  set(RC_NAME ${target})
  set(RC_FILE_NAME ${target}.exe)
  set(RC_DESCRIPTION ${description})
  set(RC_ICON ${WINDOWS_ICON})
  set(RC_WX_RESOURCES "")
  if(ARGN STREQUAL "WX")
    set(RC_WX_RESOURCES "#include \"wx/msw/wx.rc\"")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/touchtuner.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${WINDOWS_ICON})
  add_dependencies(${target} touchtuner-windows-icon)
endfunction()

if(TOUCHTUNER_BUILD_GUI)
  touchtuner_windows_resource(touchtuner "Touch key tuning" WX)
  touchtuner_windows_resource(touchtuner-demo "Touch key tuning with simulated boards" WX)
endif()
if(TARGET touchtuner-cli)
  touchtuner_windows_resource(touchtuner-cli "Touch key tuning from the command line")
endif()
