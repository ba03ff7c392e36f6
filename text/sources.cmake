list(APPEND ZIVOZO_CORE_SOURCES
  text/PositionNumber.cpp
  text/TextPositions.cpp
  text/TextEncoding.cpp
  text/TextLine.cpp
  text/TextImport.cpp
  text/TransferFolder.cpp
  text/RejectedRows.cpp
  text/MappingPreview.cpp
  text/TextPreview.cpp
)
