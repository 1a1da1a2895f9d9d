// Writes the six factory presets into the folder given as the only argument, through the processor
// itself: each starts from a fresh instance at the layout defaults, takes its settings, order, rack
// item and name, and is written as the state's text with three children of earlier versions that
// today's parameters ignore. Run it with a HOME that holds no Default preset (scripts/make_factory_presets.sh).

#include "engine/state/AtomicFileWrite.h"
#include "engine/QuorvelProcessor.h"
#include "engine/state/StateText.h"

#include <cmath>
#include <iostream>
#include <utility>
#include <vector>

namespace
{
// One preset as data. Parameters that settings does not list keep the value a new processor gives
// them.
struct PresetSpec
{
    // Serves as both the preset name and the file name, so it must be valid in a file name and
    // unique, or a later preset would land on an earlier one's file.
    const char* name;
    quorvel::ModuleOrder order;
    int selectedModule;
    // Goes straight into an extra child of the written tree, so it is not checked against a
    // parameter range as the settings are.
    double noiseRelease;
    // Pairs of parameter id and value in the parameter's own units, not the 0 to 1 form;
    // writePreset converts them.
    std::vector<std::pair<const char*, double>> settings;
};

const std::vector<PresetSpec>& presetSpecs()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An entry reads name, order, selected module, noiseRelease, settings: "Clap - Grit"
    // selects module 5 and has noiseRelease 29.684.
    static const std::vector<PresetSpec> specs {
        { "Clap - Grit", { 0, 1, 2, 3 }, 5, 29.684,
          { { "autoGain", 0 }, { "noiseOn", 1 }, { "noiseType", 3 }, { "noiseLevel", -14.31 }, { "noiseTone", -5.43 },
            { "noiseAttack", 0.32 }, { "noiseWidth", 98.7 }, { "satOn", 1 }, { "satDrive", 20.68 }, { "crushOn", 1 },
            { "crushAmount", 11.4 }, { "crushBalance", 10.4 }, { "crushFilter", 38.6 }, { "trOn", 1 },
            { "trAttack", 16.8 }, { "trRelease", -12.6 }, { "outP1On", 1 }, { "outP1Type", 0 },
            { "outP1Freq", 353.375 }, { "outP1Q", 0.934 } } },
        { "Hi hat - Clean color", { 0, 2, 3, 1 }, 1, 16.985,
          { { "autoGain", 0 }, { "noiseOn", 1 }, { "noiseType", 3 }, { "noiseLevel", -17.54 }, { "noiseTone", 6.96 },
            { "noiseAttack", 0.145 }, { "noiseWidth", 100 }, { "satDrive", 14.27 }, { "crushOn", 1 },
            { "crushAmount", 4.5 }, { "crushBalance", 37.9 }, { "crushFilter", 20 }, { "trOn", 1 },
            { "trAttack", -13.3 }, { "trRelease", -11.6 }, { "outP1On", 1 }, { "outP1Type", 0 },
            { "outP1Freq", 1941.122 }, { "outP1Q", 0.885 } } },
        { "Hi hat - Soft", { 0, 1, 2, 3 }, 1, 60.0,
          { { "noiseOn", 1 }, { "noiseLevel", -11.12 }, { "satOn", 1 }, { "satDrive", 11.77 }, { "crushOn", 1 },
            { "inP1Type", 0 }, { "inP1Freq", 254.012 }, { "inP1Q", 0.868 } } },
        { "Open hat - Softened", { 0, 1, 2, 3 }, 0, 29.684,
          { { "autoGain", 0 }, { "noiseOn", 1 }, { "noiseType", 3 }, { "noiseLevel", -1.08 }, { "noiseTone", 6.05 },
            { "noiseAttack", 0.333 }, { "noiseWidth", 100 }, { "noiseLength", -3.4 }, { "satOn", 1 },
            { "satType", 1 }, { "satDrive", 12.25 }, { "satCharacter", 22.1 }, { "satTone", 7.9 }, { "crushOn", 1 },
            { "crushAmount", 10.3 }, { "crushBalance", 21.7 }, { "crushFilter", 41 }, { "trOn", 1 },
            { "trAttack", -13.7 }, { "trRelease", -7.8 }, { "outP1On", 1 }, { "outP1Type", 0 },
            { "outP1Freq", 1980.132 }, { "outP1Q", 0.903 }, { "outP2On", 1 }, { "outP2Type", 5 },
            { "outP2Freq", 19184.207 }, { "outP2Q", 0.708 } } },
        { "Perc - Different feeling", { 0, 1, 2, 3 }, 5, 29.684,
          { { "autoGain", 0 }, { "noiseOn", 1 }, { "noiseLevel", -3.61 }, { "noiseTone", 6.44 },
            { "noiseAttack", 0.781 }, { "noiseWidth", 76.4 }, { "noiseLength", -16.2 }, { "satOn", 1 },
            { "satDrive", 9.84 }, { "satCharacter", 53.3 }, { "satTone", 6.79 }, { "crushOn", 1 },
            { "crushAmount", 5.3 }, { "crushBalance", 35.6 }, { "crushFilter", 21 }, { "trOn", 1 },
            { "trRelease", -16.4 }, { "outP1On", 1 }, { "outP1Type", 5 }, { "outP1Freq", 7705.698 },
            { "outP1Q", 0.984 }, { "outP2On", 1 }, { "outP2Type", 0 }, { "outP2Freq", 970.568 }, { "outP2Q", 0.871 } } },
        { "Shaker - Darken", { 0, 1, 2, 3 }, 5, 19.324,
          { { "autoGain", 0 }, { "noiseOn", 1 }, { "noiseLevel", -29.9 }, { "noiseAttack", 0.274 },
            { "noiseWidth", 47.3 }, { "crushOn", 1 }, { "crushAmount", 8.5 }, { "crushBalance", 31.5 },
            { "crushFilter", 38.1 }, { "trOn", 1 }, { "trAttack", -16.4 }, { "trRelease", -26.8 }, { "outP1On", 1 },
            { "outP1Type", 0 }, { "outP1Freq", 863.305 }, { "outP1Q", 0.783 }, { "outP2On", 1 }, { "outP2Type", 5 },
            { "outP2Freq", 12896.014 }, { "outP2Q", 0.827 } } },
    };
    return specs;
}

// Builds the child by hand, since these ids have no parameter to set; the shape is that of the
// other parameter children.
juce::ValueTree obsoleteParam (const char* id, double value)
{
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", id, nullptr);
    param.setProperty ("value", value, nullptr);
    return param;
}

// Gives up at the first problem, after printing it. The checks come before the write, so a preset
// that fails one produces no file.
bool writePreset (const PresetSpec& spec, const juce::File& folder)
{
    // A new processor for each preset, so that no setting of the previous one carries over.
    QuorvelProcessor processor;
    // The specs list only some of the parameters. The rest must come from the layout defaults, not
    // from a preset on the machine that runs this.
    if (processor.hasDefaultPreset())
    {
        std::cerr << "a Default preset exists; run with a HOME that has none\n";
        return false;
    }

    for (const auto& [id, value] : spec.settings)
    {
        // The result is null for an unknown id, so a misspelt id in the table stops the run
        // instead of being skipped.
        auto* parameter = processor.getParameterTree().getParameter (id);
        if (parameter == nullptr)
        {
            std::cerr << spec.name << ": no parameter " << id << "\n";
            return false;
        }
        // setValueNotifyingHost expects the 0 to 1 form. The conversion also moves the value to
        // the nearest legal one in the parameter's range.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) value));

        // Reading back shows whether the range or step of the parameter changed the value on the
        // way in.
        const double stored = parameter->convertFrom0to1 (parameter->getValue());
        // The tolerance is 0.001 up to a magnitude of 1 and a thousandth of the value above it:
        // 0.001 for 0.145, about 19.2 for 19184.207. This lets float rounding pass while a limited
        // value is reported.
        if (std::abs (stored - value) > 1.0e-3 * juce::jmax (1.0, std::abs (value)))
        {
            std::cerr << spec.name << ": " << id << " holds " << stored << " instead of " << value << "\n";
            return false;
        }
    }

    // Order, selected module and name are set on the processor before its state is fetched, so
    // that the fetched tree can include them.
    processor.setModuleOrder (spec.order);
    processor.getParameterTree().state.setProperty ("selectedModule", spec.selectedModule, nullptr);
    processor.setPresetName (spec.name);

    auto tree = processor.getStateTree();
    // Appended to the fetched tree after the settings loop, because getParameter would find no
    // such ids. Only noiseRelease differs between presets; the other two are fixed.
    tree.appendChild (obsoleteParam ("noiseRelease", spec.noiseRelease), nullptr);
    tree.appendChild (obsoleteParam ("oversampling", 1.0), nullptr);
    tree.appendChild (obsoleteParam ("trSustain", 0.0), nullptr);

    const auto file = folder.getChildFile (juce::String (spec.name) + ".quorvelpreset");
    if (! quorvel::writeFileAtomically (file, quorvel::formatStateText (tree)))
    {
        std::cerr << "could not write " << file.getFullPathName() << "\n";
        return false;
    }
    // The size is read from the file on disk, so it reflects what was really written.
    std::cout << file.getFullPathName() << " (" << file.getSize() << " bytes)\n";
    return true;
}
} // namespace

// Exits with 2 for a wrong argument count, 1 when the folder or a preset fails, and 0 once every
// preset is written.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }

    // Starts the framework's message system, which the processors need, and shuts it down when
    // main returns. Each processor lives inside writePreset, so it is gone before that.
    const juce::ScopedJuceInitialiser_GUI framework;
    // A relative argument is resolved against the working directory; an absolute path is taken as
    // it is.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // A folder that already exists counts as success.
    if (! folder.createDirectory().wasOk())
    {
        std::cerr << "could not create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // Stops at the first failure; presets written before it stay in the folder.
    for (const auto& spec : presetSpecs())
        if (! writePreset (spec, folder))
            return 1;
    return 0;
}
