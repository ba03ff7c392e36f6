list(APPEND ZIVOZO_CORE_SOURCES store/CollectionStore.cpp store/EngineError.cpp)
