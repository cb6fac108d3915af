# GNOME itself, headless, where it is installed: 43 on Debian 12, 48 on Debian 13 (scripts/deps
# test brings them). The suite starts its own session, buses and runtime folder, so it shares
# nothing with the test environment but the machine; elsewhere it is not registered, as an
# end-to-end suite may not skip inside the test environment.
set(gnome_suite_ready FALSE)
if(HORCH_GUI AND EXISTS /etc/debian_version AND EXISTS /usr/bin/gnome-shell
   AND EXISTS /usr/libexec/gsd-media-keys AND EXISTS /usr/libexec/xdg-desktop-portal-gnome)
  file(READ /etc/debian_version debian_version)
  execute_process(COMMAND /usr/bin/gnome-shell --version OUTPUT_VARIABLE gnome_shell_version
                  ERROR_QUIET)
  execute_process(
    COMMAND /usr/bin/python3 -c
            "import gi, dbusmock, pyatspi; gi.require_version('Gtk', '4.0'); gi.require_version('Atspi', '2.0')"
    RESULT_VARIABLE gnome_suite_modules OUTPUT_QUIET ERROR_QUIET)
  if(gnome_suite_modules EQUAL 0 AND (
       (debian_version MATCHES "^12\\." AND gnome_shell_version MATCHES "GNOME Shell 43\\.")
       OR (debian_version MATCHES "^13\\." AND gnome_shell_version MATCHES "GNOME Shell 48\\.")))
    set(gnome_suite_ready TRUE)
  endif()
endif()
if(gnome_suite_ready)
  add_test(NAME test_gnome_e2e
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/desktops/gnome/test_gnome_e2e.py)
  # One whole desktop at a time on the machine, and nothing beside it: GNOME Shell and its
  # accessibility bus starved of both cores by a decoding suite answered the suite's look-ups
  # too late (three cases failed once so, on a 2-core machine).
  set_tests_properties(test_gnome_e2e PROPERTIES LABELS e2e TIMEOUT 300
    ENVIRONMENT "HORCH_AUDIO=null;HORCH_PROGRAM=$<TARGET_FILE:horch>"
    RESOURCE_LOCK real_desktop RUN_SERIAL TRUE)
endif()
