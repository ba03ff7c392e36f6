list(APPEND ZIVOZO_CORE_SOURCES
  shell/EnvConst.cpp
  shell/Startup.cpp
  shell/AppFolder.cpp
  shell/Credentials.cpp
)
list(APPEND ZIVOZO_GUI_SOURCES
  shell/Form1.cpp
  shell/MappingPreviewDialog.cpp
  shell/mainmenu.cpp
  shell/PassLogIn.cpp
  shell/ChgPasWd.cpp
)
