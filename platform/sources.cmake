list(APPEND ZIVOZO_GUI_SOURCES
  platform/QtMessageBoxes.cpp
  platform/QtFileDialog.cpp
  platform/QtMediaSource.cpp
  platform/WindowPlacement.cpp
  platform/DriveList.cpp
  platform/FocusReturn.cpp
  platform/ArrowKeyNavigator.cpp
  platform/BusyIndicator.cpp
  platform/QtDetailListPrinter.cpp
  platform/TextFit.cpp
  platform/ProgramStyle.cpp
)
list(APPEND ZIVOZO_CORE_SOURCES
  platform/ExecutableFolder.cpp
  platform/FolderLock.cpp
  platform/CommandLine.cpp
  platform/FileReplace.cpp
  platform/ChildProcess.cpp
  platform/LegacyWorkbookConverter.cpp
)
