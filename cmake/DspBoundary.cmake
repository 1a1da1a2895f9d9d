# Proves at configure time that the DSP's include roots keep it to itself: a source that includes the
# processor, the parameter tree or the editor does not compile there, and one that includes DSP does.
include_guard(GLOBAL)

function(quorvel_dsp_probe result source)
    set(file ${CMAKE_BINARY_DIR}/dsp-boundary/probe.cpp)
    file(WRITE ${file} "${source}\nint quorvelDspProbe() { return 0; }\n")
    set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
    try_compile(compiled ${CMAKE_BINARY_DIR}/dsp-boundary SOURCES ${file}
        CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${QUORVEL_DSP_ROOT};${QUORVEL_DSP_FRAMEWORK_ROOT}"
        COMPILE_DEFINITIONS -DJUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1 CXX_STANDARD 17)
    set(${result} ${compiled} PARENT_SCOPE)
endfunction()

quorvel_dsp_probe(allowed "#include \"engine/dsp/ModuleOrder.h\"")
if(NOT allowed)
    message(FATAL_ERROR "The DSP boundary probe cannot compile a DSP header: the probe itself is broken.")
endif()

foreach(forbidden "engine/QuorvelProcessor.h" "engine/ParameterBinder.h" "ui/look/Palette.h"
                  "<juce_audio_processors/juce_audio_processors.h>" "<juce_gui_basics/juce_gui_basics.h>")
    if(forbidden MATCHES "^<")
        quorvel_dsp_probe(reached "#include ${forbidden}")
    else()
        quorvel_dsp_probe(reached "#include \"${forbidden}\"")
    endif()
    if(reached)
        message(FATAL_ERROR "A DSP source can include ${forbidden}: the DSP include roots let it through.")
    endif()
endforeach()
