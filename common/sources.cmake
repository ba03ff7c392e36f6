list(APPEND ZIVOZO_CORE_SOURCES
  common/Failure.cpp
  common/Cp950.cpp
  common/ProfileReader.cpp
  common/TeamProc.cpp
  common/NumberText.cpp
  common/FileIo.cpp
  common/SystemError.cpp
  common/OutputFiles.cpp
  common/AppPaths.cpp
  common/ItemSettings.cpp
)
