/*
 * Turns the argument list into one Command: options to render with, a request for help, version or
 * list, or a UsageError with its message. parseCommandLine makes a single pass with
 * ArgumentReader, filling RenderOptions as it goes, and returns at the first error it meets. What
 * can only be judged from the whole line, a missing input or output, is checked after the loop.
 * helpText holds the usage text as one literal that the parser does not read.
 */
#include "renderer/CommandLine.h"

#include "engine/SimdLevelName.h"

#include <optional>

namespace
{
// Upper bounds for --block and --jobs. The error messages are built from the same constants, so a
// changed bound shows up there by itself.
constexpr int kMaxBlockSize = 65536;
constexpr int kMaxJobs = 256;

/** A whole decimal number within [low, high], or nothing. */
std::optional<int> wholeNumber (const juce::String& text, int low, int high)
{
    // Signs, spaces and decimal points are refused, so "-5" and "1.5" give nothing. Nine digits at
    // most keep the value at 999999999 or below, so it fits a 32-bit int and cannot overflow
    // before the range check. Leading zeros pass: "0064" is 64.
    if (text.isEmpty() || ! text.containsOnly ("0123456789") || text.length() > 9)
        return std::nullopt;
    const auto value = text.getIntValue();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// Steps through the arguments once, keeping a reference to the array, which must outlive it. Ask
// atEnd() before next(): past its end a StringArray gives an empty string, which looks the same as
// an argument that was given empty.
class ArgumentReader
{
public:
    explicit ArgumentReader (const juce::StringArray& args) : arguments (args) {}

    bool atEnd() const { return position >= arguments.size(); }
    juce::String next() { return arguments[position++]; }


private:
    const juce::StringArray& arguments;
    int position = 0;
};

UsageError missingValue (const juce::String& option)
{
    return { option + " needs a value" };
}
} // namespace

Command parseCommandLine (const juce::StringArray& arguments)
{
    RenderOptions options;
    ArgumentReader reader (arguments);
    bool onlyFilesFollow = false;
    bool wantsList = false;

    while (! reader.atEnd())
    {
        const auto argument = reader.next();
        // A lone "-" is an input name here, and after "--" so is everything else, even "--force"
        // or a second "--".
        if (onlyFilesFollow || ! argument.startsWith ("-") || argument == "-")
        {
            // An empty name (an unset shell variable) would otherwise stand for the current folder.
            if (argument.isEmpty())
                return UsageError { "an input is an empty name (an unset variable?)" };
            options.inputs.add (argument);
            continue;
        }
        if (argument == "--")
        {
            onlyFilesFollow = true;
            continue;
        }

        // Without an '=' the option is the whole argument and inlineValue is empty. "--block="
        // leaves inlineValue empty as well, so hasInlineValue is what tells the two apart.
        const auto option = argument.upToFirstOccurrenceOf ("=", false, false);
        const auto inlineValue = argument.fromFirstOccurrenceOf ("=", false, false);
        const auto hasInlineValue = argument.containsChar ('=');

        // Sets a switch, or refuses one written with a value, such as "--force=yes", and leaves
        // target untouched.
        const auto flag = [&] (bool& target) -> std::optional<UsageError>
        {
            if (hasInlineValue)
                return UsageError { option + " takes no value" };
            target = true;
            return std::nullopt;
        };

        std::optional<UsageError> error;
        // Help and version return at once, so nothing after them is parsed. A mistake earlier in
        // the line has already returned its own error by then.
        if (option == "-h" || option == "--help")
            return ShowHelp {};
        if (option == "--version")
            return ShowVersion {};
        // The list request is only noted, so a mistake later in the line is still reported.
        if (option == "--list")
            error = flag (wantsList);
        else if (option == "--force")
            error = flag (options.force);
        else if (option == "--salvage")
            error = flag (options.salvage);
        else if (option == "--raw")
            error = flag (options.raw);
        else if (option == "--pcm24")
            error = flag (options.pcm24);
        else if (option == "-q" || option == "--quiet")
            error = flag (options.quiet);
        else if (option == "-o" || option == "--output" || option == "--state" || option == "--sauce"
                 || option == "--preset" || option == "--set" || option == "--block" || option == "--jobs"
                 || option == "--simd")
        {
            // "--block 256" or "--block=256"; "--set=drive=12" keeps everything after the first '='.
            const auto text = hasInlineValue ? inlineValue : (reader.atEnd() ? juce::String() : reader.next());
            // Catches "--block=", an option at the end of the line and an empty next argument
            // alike. A next argument with a leading dash is taken as the value, which "-o -"
            // depends on; so "--block --force" fails as a bad number instead of setting the
            // switch.
            if (text.isEmpty())
                return missingValue (option);

            // Output and state file may be given once. --sauce, --preset and --set share one list,
            // because they apply in the order given. For --block and --jobs the last one wins.
            if (option == "-o" || option == "--output")
            {
                if (options.output.isNotEmpty())
                    return UsageError { "only one output (-o) may be given" };
                options.output = text;
            }
            else if (option == "--state")
            {
                if (options.stateFile.isNotEmpty())
                    return UsageError { "only one --state file may be given" };
                options.stateFile = text;
            }
            else if (option == "--sauce")
                options.steps.push_back ({ ParameterStep::Kind::sauce, text });
            else if (option == "--preset")
                options.steps.push_back ({ ParameterStep::Kind::preset, text });
            else if (option == "--set")
                options.steps.push_back ({ ParameterStep::Kind::set, text });
            else if (option == "--block")
            {
                const auto size = wholeNumber (text, 1, kMaxBlockSize);
                if (! size)
                    return UsageError { "--block: '" + text + "' is not a block size from 1 to " + juce::String (kMaxBlockSize) };
                options.blockSize = *size;
            }
            else if (option == "--simd")
            {
                if (const auto problem = sauce::chooseSimdLevel (text.toRawUTF8(), options.simd); ! problem.empty())
                    return UsageError { "--simd: " + juce::String (problem) };
            }
            else
            {
                // Only --jobs is left for this branch. An option added to the names above without
                // a branch of its own would end up here and be read as a job count.
                const auto jobs = wholeNumber (text, 1, kMaxJobs);
                if (! jobs)
                    return UsageError { "--jobs: '" + text + "' is not a number of jobs from 1 to " + juce::String (kMaxJobs) };
                options.jobs = *jobs;
            }
        }
        else
            return UsageError { "unknown option '" + option + "' (see --help)" };

        // Only the switches set error; the options with a value return theirs directly.
        if (error)
            return *error;
    }

    // Comes before the checks for input and output, so --list works with neither.
    if (wantsList)
        return ShowList {};
    if (options.inputs.isEmpty())
        return UsageError { "no input file given (see --help)" };
    if (options.output.isEmpty())
        return UsageError { "no output given: add -o FILE (one input) or -o FOLDER" };
    return options;
}

juce::String helpText()
{
    // The raw string ends at the first closing parenthesis followed by a double quote, so that
    // pair must not occur in the text. Names and defaults, such as 512 for --block, are typed by
    // hand and need changing along with the code they describe.
    return R"(Usage: zestbox-render IN... -o OUT [options]

Colours audio files with Zestbox: the same processor as the plug-ins, so a
rendered file equals the same audio through the plug-in. Reads WAV, AIFF and
FLAC (mono or stereo) and keeps the input's channels and sample rate.
One input renders to the file OUT, in the format its extension names (.wav,
.aiff or .flac; WAV without one); several inputs (or a folder of them) render
into the folder OUT, each as NAME.wav. A missing folder is made. Files render
in parallel.

Sound:
  --sauce NAME       Ketchup, Mustard, Mayo, BBQ or "Hot Sauce"
  --preset SAUCE/N   factory preset N (1 to 3) of SAUCE, e.g. Mustard/2;
                     selects the sauce too
  --set ID=VALUE     any parameter (see --list); a number is the value in
                     the parameter's unit (dB, %, Hz), a choice is given as
                     shown (sauce=Mayo, circuit=1 to 3, the first circuit
                     being 1), a circuit also by its name for the sauce
                     (circuit=tape), a switch as on/off or 1/0
  --state FILE       start from a saved state (the Standalone's
                     "Save current state..." file)
                     The state is loaded first; --sauce, --preset and --set
                     then apply in the order given. A circuit name is read
                     for the sauce set in the end, wherever --sauce stands.

Output:
  -o, --output OUT   output file, or folder for several inputs; a pipe or a
                     device such as /dev/null is written to as WAV, and
                     "-o -" writes WAV to standard output (zestbox-render
                     in.wav -o - | aplay); a symbolic link is followed
  --pcm24            24-bit PCM WAV instead of 32-bit float (AIFF and FLAC
                     are always 24-bit PCM)
  --raw              keep the raw output: delayed by the processor's
                     latency and cut at the input's length
  --force            replace existing output files
  --salvage          render what a damaged or cut-short input holds instead
                     of failing it (nothing is added in place of the rest)

  Latency: by default the output is shifted back by the processor's reported
  latency, so it lines up with the input sample for sample, and the tail is
  flushed until it falls below -120 dBFS, so nothing at the end is cut.

Running:
  --block N          block size in samples (default 512)
  --jobs N           files rendered at once (default: one per core)
  -q, --quiet        no progress bar and no summary lines
  --simd LEVEL       run the shaping's baseline, avx2 or avx512 build
                     (default: the best this processor runs); for checks
  --list             list parameters, presets and circuits, then exit
  --version, -h/--help

Each file gets a summary line: peaks in and out, the colour (the editor's
colour meter averaged over the file: how far the coloured sound departs from
the dry input, from 0 % for none to 100 %), time taken and speed.

Each output file is written to a hidden temporary file beside it and renamed
when complete: a failure never leaves a half-written file or touches an
input, and a file that appears at the output meanwhile is kept unless --force
is given. Exit status: 0 all rendered, 1 some files failed, 2 bad command
line.

Zestbox is free software under the GNU General Public License, version 3.
The editor's pixel font is "Zestbox Pixel 12", a subset of Fusion Pixel 12px
by TakWolf, under the SIL Open Font License 1.1.
)";
}
