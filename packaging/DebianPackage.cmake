# The Debian package (scripts/package-deb.sh). Its dependencies are computed from the binaries; the
# chart library is shipped in a private folder, because Debian has it only inside the IDE packages.

if(NOT TOUCHTUNER_BUILD_GUI)
  message(FATAL_ERROR "The Debian package holds the window programs: configure with TOUCHTUNER_BUILD_GUI=ON")
endif()

set(CPACK_PACKAGE_NAME touchtuner)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "touchtuner developers <touchtuner-dev@example.org>"
    CACHE STRING "Maintainer field and changelog signature of the Debian package")

# The chart library, its file and its soname link, beside nothing else of the system.
set(PRIVATE_LIBRARY_DIR lib/touchtuner)
get_filename_component(chart_library_file ${MATHPLOT_LIBRARY} REALPATH)
get_filename_component(chart_library_name ${chart_library_file} NAME)
# libwxmathplot.so.0.0.1 carries the soname libwxmathplot.so.0.
string(REGEX REPLACE "(\\.so\\.[0-9]+).*$" "\\1" chart_library_soname ${chart_library_name})
set(chart_library_link ${CMAKE_CURRENT_BINARY_DIR}/${chart_library_soname})
file(CREATE_LINK ${chart_library_name} ${chart_library_link} SYMBOLIC)
install(FILES ${chart_library_file} ${chart_library_link} DESTINATION ${PRIVATE_LIBRARY_DIR})

# The window programs find the chart library there; the others need no search path at all.
set_target_properties(touchtuner touchtuner-demo PROPERTIES
  INSTALL_RPATH ${CMAKE_INSTALL_PREFIX}/${PRIVATE_LIBRARY_DIR})
foreach(program touchtuner-cli touchtuner-sim)
  if(TARGET ${program})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "")
  endif()
endforeach()

# Debian's documentation files: the changelog, compressed without a time stamp, and the copyright
# with the chart library's licence as its Debian package states it.
set(debian_changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog)
configure_file(debian/changelog.in ${debian_changelog} @ONLY)
execute_process(COMMAND gzip -9nf ${debian_changelog} RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "cannot compress the Debian changelog")
endif()
install(FILES ${debian_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(chart_library_copyright /usr/share/doc/codeblocks-contrib/copyright)
file(READ ${chart_library_copyright} chart_copyright_text)
string(REGEX MATCH "License: wxWindows\n( [^\n]*\n)+" chart_licence "${chart_copyright_text}")
if(NOT chart_licence)
  message(FATAL_ERROR "no wxWindows licence text in ${chart_library_copyright}")
endif()
file(READ debian/copyright copyright_text)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright "${copyright_text}${chart_licence}")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The private library folder needs no ldconfig; the scripts let a running udev take up the rule.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tuning tool for capacitive touch keys")
set(CPACK_PACKAGE_DESCRIPTION
"A bench tool for the capacitive touch keys of a touch-sensing microcontroller,
reached through a USB HID bridge (0483:E75E) or a serial port. It charts the
live signal of one channel, edits each channel's mapping and threshold, writes
the table back to the board and exports it as a C header for the firmware.
.
Programs: touchtuner (the window, Chinese or English), touchtuner-cli
(scripting companion), touchtuner-demo and touchtuner-sim (simulated boards).
.
The udev rule lets the user at the seat open the bridge without root. Where
udev runs, the package makes it read the rule; otherwise reload it after
installing: udevadm control --reload-rules && udevadm trigger")
include(CPack)
