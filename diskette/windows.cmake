list(APPEND ZIVOZO_GUI_SOURCES diskette/DisketteButton.cpp)
