# Proves at configure time that the state code's include roots keep it below the processor: a source
# that includes the processor, the binder or the editor does not compile there, and one that includes
# state code does.
include_guard(GLOBAL)

function(quorvel_state_probe result source)
    set(file ${CMAKE_BINARY_DIR}/state-boundary/probe.cpp)
    file(WRITE ${file} "${source}\nint quorvelStateProbe() { return 0; }\n")
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    try_compile(compiled ${CMAKE_BINARY_DIR}/state-boundary SOURCES ${file}
        CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${QUORVEL_STATE_ROOT};${QUORVEL_JUCE_MODULES_DIR}"
        COMPILE_DEFINITIONS -DJUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1 CXX_STANDARD 17)
    set(${result} ${compiled} PARENT_SCOPE)
endfunction()

quorvel_state_probe(allowed "#include \"engine/state/PresetReport.h\"")
if(NOT allowed)
    message(FATAL_ERROR "The state boundary probe cannot compile a state header: the probe itself is broken.")
endif()

foreach(forbidden "engine/QuorvelProcessor.h" "engine/ProcessorPresets.h" "engine/ParameterBinder.h" "ui/Palette.h")
    quorvel_state_probe(reached "#include \"${forbidden}\"")
    if(reached)
        message(FATAL_ERROR "A state source can include ${forbidden}: the state include roots let it through.")
    endif()
endforeach()
