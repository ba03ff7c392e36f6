list(APPEND ZIVOZO_CORE_SOURCES
  diskette/Bc7Check.cpp
  diskette/Bc7Record.cpp
  diskette/DetailList.cpp
  diskette/Diskette.cpp
)
