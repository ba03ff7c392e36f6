list(APPEND ZIVOZO_GUI_SOURCES
  platform/QtMessageBoxes.cpp
)
