# Install layout of the program with its desktop entry, icons, metainfo and man page, and the
# Debian package that CPack builds from it (scripts/package).
include(GNUInstallDirs)

set(HORCH_APP_ID de.quellmark.Horchwerk)
set(HORCH_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# A package built under a umask of 002 must not ship group-writable folders.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS horch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The engine's and the update's libraries, opened by the program from ../lib/horchwerk.
install(TARGETS horch-engine horch-update LIBRARY DESTINATION lib/horchwerk
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${HORCH_PACKAGING_DIR}/${HORCH_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HORCH_PACKAGING_DIR}/${HORCH_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${HORCH_PACKAGING_DIR}/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/assets/beispiel-diktat.mp3
  DESTINATION ${CMAKE_INSTALL_DATADIR}/horchwerk)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${HORCH_PACKAGING_DIR}/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/horchwerk)
install(FILES ${HORCH_PACKAGING_DIR}/udev/70-horchwerk-pedals.rules DESTINATION lib/udev/rules.d)

# Man pages ship gzipped. Compressed when configuring, so that `--target horch` followed by
# `cmake --install` finds it; -n keeps name and time out of the file, so it is reproducible.
set(HORCH_MAN_GZ ${PROJECT_BINARY_DIR}/packaging/horch.1.gz)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY
  CMAKE_CONFIGURE_DEPENDS ${HORCH_PACKAGING_DIR}/horch.1)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
execute_process(COMMAND gzip -9 -n -c ${HORCH_PACKAGING_DIR}/horch.1
  OUTPUT_FILE ${HORCH_MAN_GZ} RESULT_VARIABLE horch_gzip_result)
if(NOT horch_gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip of the man page failed: ${horch_gzip_result}")
endif()
install(FILES ${HORCH_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: horchwerk_<version>-<release>_<arch>.deb, one for each Debian release
# (1+deb12u1, 1+deb13u1), since each names the library packages of its own release. Both sort
# above the 1 of the packages made before, and the newer release's above the older's.
cmake_host_system_information(RESULT HORCH_OS_ID QUERY DISTRIB_ID)
cmake_host_system_information(RESULT HORCH_OS_VERSION QUERY DISTRIB_VERSION_ID)
if(HORCH_OS_ID STREQUAL "debian" AND HORCH_OS_VERSION MATCHES "^[0-9]+$")
  set(HORCH_DEB_RELEASE 1+deb${HORCH_OS_VERSION}u1)
else()
  # Testing, unstable or another system: a plain release, below every Debian release's.
  set(HORCH_DEB_RELEASE 1)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horchwerk)
set(CPACK_PACKAGE_VENDOR Quellmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dictation player for typists, with foot pedal and function keys")
# CPack puts the summary in front as the first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Horchwerk plays recorded dictations (WAV, MP3 and WMA files, and M4A, AAC,
MP4, MOV, 3GP, Opus, Ogg, WebM, FLAC, AMR, AIFF and MP2 from phones, messengers
and cameras) for the typist who writes them down. Playback is driven by a foot pedal on a serial port or a USB
serial adapter, or by system-wide function keys (F2 rewind, F4 play, F3 pause,
F5 types the current position) that work while the word processor keeps the
focus. It keeps a marker for each of the last five files.

The keys work in X11 sessions and, through the desktop portals, on Wayland
desktops that offer them (KDE Plasma, GNOME 48 and later); elsewhere they can
be added as the desktop's own shortcuts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${HORCH_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER Quellmark)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library dependencies are computed from the program by dpkg-shlibdeps (dpkg-dev), but for
# libcanberra, libudev and libXtst, which the program opens itself when it first needs them (not
# at the start), so that dpkg-shlibdeps does not see them; the same packages on Debian 12 and 13.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcanberra0, libudev1, libxtst6")
# Not needed to start: a sound server to hear anything (without one the program says so and
# plays silently), Qt's own German texts for the buttons of standard dialogs, the sound
# theme's bell with canberra's way to the sound server (the signal before a typed reference),
# horchwerk-libreoffice (scripts/package), which inserts the reference through Writer, and
# libavfilter for the clarity filters. The program opens libavfilter itself at the first
# switch-on (without it the filters stay off and it says so), so dpkg-shlibdeps does not see it;
# the package carries the major version in its name (libavfilter8 on Debian 12, libavfilter10 on
# 13), the one the program was built against.
string(REGEX MATCH "^[0-9]+" HORCH_AVFILTER_MAJOR "${AVFILTER_VERSION}")
if(NOT HORCH_AVFILTER_MAJOR)
  message(FATAL_ERROR "the version of libavfilter is not known: \"${AVFILTER_VERSION}\"")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "pipewire-pulse | pulseaudio, qt6-translations-l10n, libcanberra-pulse, sound-theme-freedesktop, horchwerk-libreoffice, libavfilter${HORCH_AVFILTER_MAJOR}")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
