# The folders of tests/ whose test programs are built for Windows too and run there (under Wine
# in the test command: tests/windows/CMakeLists.txt). The others need X11, PulseAudio, the
# session bus or Debian's own tools. support/ holds the helpers the others share.
set(ARTPACK_WINDOWS_TEST_FOLDERS support toolkit media audio player decor main viewers frames runner)
