// Test equipment: a JACK client that plays a sine into other ports and records what comes back.
//
//   zestbox_jack_loop --into A,B --from C,D --played played.wav --recorded recorded.wav
//                     [--sine 500,700] [--level -12] [--lead 0.25] [--length 1] [--tail 0.25]
//                     [--settle 0.3] [--timeout 20] [--name zestbox-test-loop]
//
// One output port per --into port plays its own sine (the first frequency on the first port, and
// so on), after `lead` seconds of silence and followed by `tail` seconds of silence. The input
// ports, connected from the --from ports, are recorded over the same frames, starting in the same
// process cycle as the playing, so a sample recorded at index i came back i - j frames after the
// played sample j. Both signals are written as 32-bit float WAV files at the server's rate.
// Prints the server's sample rate, its period and the xruns seen; exits 1 on any failure.
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Options
{
    std::vector<std::string> into, from;
    std::vector<double> frequencies { 500.0, 700.0 };
    double levelDb = -12.0, leadSeconds = 0.25, lengthSeconds = 1.0, tailSeconds = 0.25;
    double settleSeconds = 0.3, timeoutSeconds = 20.0;
    std::string played, recorded, name = "zestbox-test-loop";
};

[[noreturn]] void fail (const std::string& message)
{
    std::fprintf (stderr, "zestbox_jack_loop: %s\n", message.c_str());
    std::exit (1);
}

std::vector<std::string> splitList (const std::string& text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const auto comma = text.find (',', start);
        const auto end = comma == std::string::npos ? text.size() : comma;
        if (end > start)
            items.push_back (text.substr (start, end - start));
        start = end + 1;
    }
    return items;
}

Options parseOptions (int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string key = argv[i];
        if (i + 1 >= argc)
            fail ("missing value after " + key);
        const std::string value = argv[++i];
        if (key == "--into")               options.into = splitList (value);
        else if (key == "--from")          options.from = splitList (value);
        else if (key == "--played")        options.played = value;
        else if (key == "--recorded")      options.recorded = value;
        else if (key == "--name")          options.name = value;
        else if (key == "--level")         options.levelDb = std::atof (value.c_str());
        else if (key == "--lead")          options.leadSeconds = std::atof (value.c_str());
        else if (key == "--length")        options.lengthSeconds = std::atof (value.c_str());
        else if (key == "--tail")          options.tailSeconds = std::atof (value.c_str());
        else if (key == "--settle")        options.settleSeconds = std::atof (value.c_str());
        else if (key == "--timeout")       options.timeoutSeconds = std::atof (value.c_str());
        else if (key == "--sine")
        {
            options.frequencies.clear();
            for (const auto& item : splitList (value))
                options.frequencies.push_back (std::atof (item.c_str()));
        }
        else
            fail ("unknown option " + key);
    }
    if (options.into.empty() || options.into.size() != options.from.size())
        fail ("--into and --from need the same number of ports");
    if (options.frequencies.size() < options.into.size())
        fail ("--sine needs a frequency for every port");
    if (options.played.empty() || options.recorded.empty())
        fail ("--played and --recorded are required");
    return options;
}

/** Channels of equal length, written as one interleaved 32-bit float WAV file. */
void writeWav (const std::string& path, const std::vector<std::vector<float>>& channels, std::uint32_t rate)
{
    FILE* file = std::fopen (path.c_str(), "wb");
    if (file == nullptr)
        fail ("cannot write " + path);
    const auto numChannels = (std::uint16_t) channels.size();
    const auto frames = (std::uint32_t) channels.front().size();
    const std::uint32_t dataBytes = frames * numChannels * 4u;
    auto put32 = [file] (std::uint32_t v) { std::fwrite (&v, 4, 1, file); };
    auto put16 = [file] (std::uint16_t v) { std::fwrite (&v, 2, 1, file); };
    std::fwrite ("RIFF", 1, 4, file);
    put32 (36u + dataBytes);
    std::fwrite ("WAVEfmt ", 1, 8, file);
    put32 (16);
    put16 (3); // IEEE float
    put16 (numChannels);
    put32 (rate);
    put32 (rate * numChannels * 4u);
    put16 ((std::uint16_t) (numChannels * 4u));
    put16 (32);
    std::fwrite ("data", 1, 4, file);
    put32 (dataBytes);
    for (std::uint32_t f = 0; f < frames; ++f)
        for (const auto& channel : channels)
            std::fwrite (&channel[f], 4, 1, file);
    if (std::fclose (file) != 0)
        fail ("cannot finish " + path);
}

/** Everything the process callback touches; it only copies between preallocated buffers. */
struct Loop
{
    std::vector<jack_port_t*> outputs, inputs;
    std::vector<std::vector<float>> played, recorded;
    std::size_t position = 0;
    std::atomic<bool> go { false }, done { false };
    std::atomic<int> xruns { 0 };
};

int process (jack_nframes_t numFrames, void* arg)
{
    auto& loop = *static_cast<Loop*> (arg);
    const bool running = loop.go.load() && ! loop.done.load();
    const std::size_t total = loop.played.front().size();
    const std::size_t count = running ? std::min<std::size_t> (numFrames, total - loop.position) : 0;

    for (std::size_t c = 0; c < loop.outputs.size(); ++c)
    {
        auto* out = static_cast<float*> (jack_port_get_buffer (loop.outputs[c], numFrames));
        auto* in = static_cast<const float*> (jack_port_get_buffer (loop.inputs[c], numFrames));
        std::memset (out, 0, numFrames * sizeof (float));
        if (count > 0)
        {
            std::memcpy (out, loop.played[c].data() + loop.position, count * sizeof (float));
            std::memcpy (loop.recorded[c].data() + loop.position, in, count * sizeof (float));
        }
    }

    if (running)
    {
        loop.position += count;
        if (loop.position >= total)
            loop.done.store (true);
    }
    return 0;
}

int countXrun (void* arg)
{
    static_cast<Loop*> (arg)->xruns.fetch_add (1);
    return 0;
}

bool waitFor (const std::atomic<bool>& flag, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    while (! flag.load())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = parseOptions (argc, argv);

    jack_status_t status {};
    jack_client_t* client = jack_client_open (options.name.c_str(), JackNoStartServer, &status);
    if (client == nullptr)
        fail ("no JACK server to connect to (status " + std::to_string ((int) status) + ")");

    const auto rate = jack_get_sample_rate (client);
    const auto period = jack_get_buffer_size (client);
    const auto channels = options.into.size();
    const auto lead = (std::size_t) std::lround (options.leadSeconds * rate);
    const auto length = (std::size_t) std::lround (options.lengthSeconds * rate);
    const auto total = lead + length + (std::size_t) std::lround (options.tailSeconds * rate);
    const double amplitude = std::pow (10.0, options.levelDb / 20.0);

    Loop loop;
    loop.played.assign (channels, std::vector<float> (total, 0.0f));
    loop.recorded.assign (channels, std::vector<float> (total, 0.0f));
    for (std::size_t c = 0; c < channels; ++c)
    {
        const double step = 2.0 * M_PI * options.frequencies[c] / rate;
        for (std::size_t i = 0; i < length; ++i)
            loop.played[c][lead + i] = (float) (amplitude * std::sin (step * (double) i));

        const auto index = std::to_string (c + 1);
        loop.outputs.push_back (jack_port_register (client, ("play_" + index).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
        loop.inputs.push_back (jack_port_register (client, ("record_" + index).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
        if (loop.outputs.back() == nullptr || loop.inputs.back() == nullptr)
            fail ("cannot register the ports");
    }

    jack_set_process_callback (client, process, &loop);
    jack_set_xrun_callback (client, countXrun, &loop);
    if (jack_activate (client) != 0)
        fail ("cannot activate the client");

    for (std::size_t c = 0; c < channels; ++c)
    {
        if (jack_connect (client, jack_port_name (loop.outputs[c]), options.into[c].c_str()) != 0)
            fail ("cannot connect to " + options.into[c]);
        if (jack_connect (client, options.from[c].c_str(), jack_port_name (loop.inputs[c])) != 0)
            fail ("cannot connect from " + options.from[c]);
    }

    // The other side sees the new connections on its own thread: give it a moment first.
    std::this_thread::sleep_for (std::chrono::duration<double> (options.settleSeconds));
    loop.go.store (true);
    const bool finished = waitFor (loop.done, options.timeoutSeconds);

    jack_deactivate (client);
    jack_client_close (client);
    if (! finished)
        fail ("the loop did not finish within " + std::to_string (options.timeoutSeconds) + " s");

    writeWav (options.played, loop.played, rate);
    writeWav (options.recorded, loop.recorded, rate);
    std::printf ("rate=%u period=%u xruns=%d\n", (unsigned) rate, (unsigned) period, loop.xruns.load());
    return 0;
}
