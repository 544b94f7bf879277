// The LV2 UI in a bare host of our own, on a real X display (run under xvfb-run): a parent
// window, the resize and touch features, and first no instance access, which the JUCE-based host
// check always gives, then instance access to a plug-in instance of its own. The editor must open inside the parent, report its size, show a value the host
// sends, survive idle calls with an empty scope, send the user's changes as port writes, and close.
// Then once more with instance access, where the scope's two traces must stay in step.
// Prints one line per check; the exit code is the number of failed checks.
#include "editor/EditorProbe.h"
#include "editor/ZoomChoice.h"
#include "lv2/PluginInstance.h"
#include "lv2/UiInstance.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// After the framework's headers: X11's macros would clash with names in them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
int failures = 0;

void check (bool ok, const std::string& what)
{
    std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
    failures += ok ? 0 : 1;
}

struct Host
{
    std::vector<std::pair<std::uint32_t, float>> writes;
    int width = 0, height = 0, touches = 0;
    std::vector<std::string> uris; // urid:map: a URI's number is its place here, from 1
};
/** The X server's resident memory in kB: the Xvfb process serving $DISPLAY. */
long xServerMemory()
{
    // /proc files report a size of 0, so they are read as streams, not as files of known size.
    const auto readAll = [] (const std::string& path) {
        std::ifstream file (path, std::ios::binary);
        return std::string (std::istreambuf_iterator<char> (file), std::istreambuf_iterator<char>());
    };
    const std::string display (std::getenv ("DISPLAY") != nullptr ? std::getenv ("DISPLAY") : "");
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto folder = entry.getFile().getFullPathName().toStdString();
        std::vector<std::string> arguments;
        std::istringstream cmdline (readAll (folder + "/cmdline"));
        for (std::string argument; std::getline (cmdline, argument, '\0');)
            arguments.push_back (argument);
        const bool isServer = arguments.size() > 1 && juce::String (arguments[0]).endsWith ("Xvfb")
                              && std::find (arguments.begin(), arguments.end(), display) != arguments.end();
        if (! isServer)
            continue;
        std::istringstream status (readAll (folder + "/status"));
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("VmRSS:", 0) == 0)
                return std::stol (line.substr (6));
    }
    return -1;
}

/** Moves a window of this connection (another X client than the plug-in's) `times` times. */
void moveWindow (Display* display, Window window, int times)
{
    for (int i = 0; i < times; ++i)
    {
        XMoveWindow (display, window, i % 200, (i / 200) % 200);
        if (i % 1000 == 999)
            XSync (display, False);
    }
    XSync (display, False);
}

/** With instance access, as Ardour and jalv give it: the values of an old session that the
    host's ports never learnt are written to them once; and after the editor closes, the
    plug-in's X connection keeps being read, so the X server does not pile up its events. */
void checkWithInstanceAccess (Display* display, Window parent)
{
    std::map<std::string, LV2_URID> uris;
    LV2_URID_Map map { &uris, [] (LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID {
                          auto& known = *static_cast<std::map<std::string, LV2_URID>*> (handle);
                          return known.emplace (uri, (LV2_URID) known.size() + 1).first->second;
                      } };
    const LV2_Feature mapFeature { LV2_URID__map, &map };
    const LV2_Feature* pluginFeatures[] = { &mapFeature, nullptr };
    zestbox_lv2::PluginInstance plugin (48000.0, pluginFeatures);

    ZestboxAudioProcessor old;
    old.parameters.getParameter ("drive")->setValueNotifyingHost (old.parameters.getParameter ("drive")->convertTo0to1 (20.0f));
    juce::MemoryBlock blob;
    old.getStateInformation (blob);
    const auto text = blob.toBase64Encoding().toStdString();
    struct Restore
    {
        LV2_URID_Map* map;
        const std::string* text;
    } restore { &map, &text };
    plugin.restore (
        [] (LV2_State_Handle handle, std::uint32_t key, size_t* size, std::uint32_t* type, std::uint32_t* flags) -> const void* {
            auto& r = *static_cast<Restore*> (handle);
            if (key != r.map->map (r.map->handle, zestbox_lv2::kLegacyStateKey))
                return nullptr;
            *size = r.text->size() + 1;
            *type = 0;
            *flags = 0;
            return r.text->c_str();
        },
        &restore);

    Host host;
    const auto write = [] (LV2UI_Controller controller, std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer) {
        if (format == 0 && size == sizeof (float))
            static_cast<Host*> (controller)->writes.emplace_back (port, *static_cast<const float*> (buffer));
    };
    const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (parent) };
    const LV2_Feature instanceFeature { "http://lv2plug.in/ns/ext/instance-access", &plugin };
    const LV2_Feature* features[] = { &parentFeature, &instanceFeature, nullptr };
    LV2UI_Widget widget = nullptr;
    auto ui = zestbox_lv2::UiInstance::create (write, &host, &widget, features);
    for (int i = 0; i < 5 && ui != nullptr; ++i)
        ui->idle();
    const bool wroteDrive = host.writes.size() == 1 && host.writes[0].first == zestbox_lv2::kFirstControl + 3 && host.writes[0].second == 20.0f;
    check (wroteDrive, "with instance access after an old session, writes the value its port lacks once ("
                           + std::to_string (host.writes.size()) + " writes)");
    ui.reset();

    // Another program moving its window: each move sends the plug-in's connection an event.
    const Window mover = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 50, 50, 0, 0, 0);
    XMapWindow (display, mover);
    moveWindow (display, mover, 20000); // settles the server's buffers
    juce::Thread::sleep (200);
    const long before = xServerMemory();
    moveWindow (display, mover, 100000);
    juce::Thread::sleep (200);
    const long after = xServerMemory();
    XDestroyWindow (display, mover);
    check (before > 0 && after - before < 1024, "with the editor closed, 100,000 window moves by another program leave the X server's "
                                                "memory flat (" + std::to_string (before) + " kB, then " + std::to_string (after) + " kB)");
}

/** With instance access, every idle call copies the plug-in's scope data into the editor's own
    rings. The audio thread pushes a block's input before its output, so an idle call can come
    between the two: the editor's rings must still gain input and output in equal pairs, or the
    ring that ran ahead fills and drops first and the two traces drift apart. */
/** The UI opened with instance access: the host embeds a holder window, the editor is its
    child, and the editor's processor holds the copies of the plug-in's scope data. */
struct UiWithAccess
{
    explicit UiWithAccess (const LV2_Feature& parentFeature)
    {
        const LV2_Feature* features[] = { &parentFeature, &access, nullptr };
        LV2UI_Widget widget = nullptr;
        ui = zestbox_lv2::UiInstance::create ([] (LV2UI_Controller, std::uint32_t, std::uint32_t, std::uint32_t, const void*) {},
                                              nullptr, &widget, features);
        auto* holder = juce::Desktop::getInstance().getNumComponents() == 1 ? juce::Desktop::getInstance().getComponent (0) : nullptr;
        editor = holder != nullptr && holder->getNumChildComponents() == 1
                     ? dynamic_cast<ZestboxAudioProcessorEditor*> (holder->getChildComponent (0))
                     : nullptr;
        copies = editor != nullptr ? dynamic_cast<ZestboxAudioProcessor*> (editor->getAudioProcessor()) : nullptr;
    }

    const LV2_Feature* noFeatures[1] = { nullptr };
    zestbox_lv2::PluginInstance plugin { 48000.0, noFeatures };
    const LV2_Feature access { LV2_INSTANCE_ACCESS_URI, &plugin };
    std::unique_ptr<zestbox_lv2::UiInstance> ui;
    ZestboxAudioProcessorEditor* editor = nullptr;
    ZestboxAudioProcessor* copies = nullptr;
};

/** Shown in the host's window, the editor ticks by itself, from its window's refresh: what the
    plug-in's audio left for the scope reaches it while the host only makes idle calls. */
void checkTicksFromTheWindowsRefresh (const LV2_Feature& parentFeature)
{
    UiWithAccess opened (parentFeature);
    check (opened.copies != nullptr, "opens with instance access");
    if (opened.copies == nullptr)
        return;
    auto& source = opened.plugin.getProcessor();
    const std::vector<float> samples (3000, 0.5f);
    source.inputRing.push (samples.data(), (int) samples.size());
    source.outputRing.push (samples.data(), (int) samples.size());
    int waited = 0;
    for (; waited < 1000 && (source.inputRing.pending() > 0 || opened.copies->inputRing.pending() > 0); waited += 10)
    {
        opened.ui->idle();
        juce::Thread::sleep (10);
    }
    check (source.inputRing.pending() == 0 && opened.copies->inputRing.pending() == 0
               && opened.copies->outputRing.pending() == 0,
           "the editor ticks by itself: the scope took the plug-in's samples within " + std::to_string (waited)
               + " ms of idle calls");
    opened.ui.reset();
}

void checkScopeWithInstanceAccess (const LV2_Feature& parentFeature)
{
    UiWithAccess opened (parentFeature);
    auto& plugin = opened.plugin;
    auto& ui = opened.ui;
    auto* copies = opened.copies;
    check (ui != nullptr && copies != nullptr, "opens with instance access");
    if (copies == nullptr)
        return;
    // The editor's tick would drain the copies into the scope; stopped, they can be read here.
    EditorProbe (*opened.editor).stopTicks();

    // Numbered samples, so a pair shows whether its halves come from the same moment.
    auto& source = plugin.getProcessor();
    std::vector<float> numbers (8000);
    for (size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = (float) i;
    int inputs = 0, outputs = 0;
    const auto pushTo = [&] (ZestboxAudioProcessor::WaveRing& ring, int& pushed, int count) {
        ring.push (numbers.data() + pushed, count);
        pushed += count;
    };
    bool equalPairs = true;
    // Idle calls between a block's input and its output; the third takes more than one fetch block.
    for (const int block : { 1000, 6000, 1000 })
    {
        pushTo (source.inputRing, inputs, block);
        ui->idle();
        equalPairs = equalPairs && copies->inputRing.pending() == copies->outputRing.pending();
        pushTo (source.outputRing, outputs, block);
    }
    ui->idle();
    std::vector<float> input (numbers.size()), output (numbers.size());
    input.resize ((size_t) copies->inputRing.pop (input.data(), (int) input.size()));
    output.resize ((size_t) copies->outputRing.pop (output.data(), (int) output.size()));
    check (equalPairs && input == output && input.size() == numbers.size(),
           "with instance access the scope's input and output arrive in equal pairs (" + std::to_string (input.size())
               + " inputs, " + std::to_string (output.size()) + " outputs)");
    ui.reset();
}

LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    auto& uris = static_cast<Host*> (handle)->uris;
    for (std::size_t i = 0; i < uris.size(); ++i)
        if (uris[i] == uri)
            return (LV2_URID) i + 1;
    uris.emplace_back (uri);
    return (LV2_URID) uris.size();
}
} // namespace

/** The window's size hints: its smallest, largest and natural size, as X11 embedding layers
    (suil's) read them; "none" where one is missing. */
std::string sizeHints (Display* display, Window window)
{
    XSizeHints hints {};
    long supplied = 0;
    XGetWMNormalHints (display, window, &hints, &supplied);
    const auto pair = [] (bool given, int w, int h) { return given ? std::to_string (w) + " x " + std::to_string (h) : std::string ("none"); };
    return "min " + pair ((hints.flags & PMinSize) != 0, hints.min_width, hints.min_height) + ", max "
           + pair ((hints.flags & PMaxSize) != 0, hints.max_width, hints.max_height) + ", natural "
           + pair ((hints.flags & PBaseSize) != 0, hints.base_width, hints.base_height);
}

/** A host that sends no ui:scaleFactor (Debian's jalv) gets the desktop's scale, here GDK_SCALE;
    and after a zoom change the size asked for through ui:resize and the window's size hints
    agree, so the host's window follows without complaint. */
template <typename Write>
void checkDesktopScaleAndSizeHints (Display* display, Write write, Host& host, const LV2_Feature& parentFeature,
                                    const LV2_Feature& resizeFeature, const LV2_Feature& mapFeature)
{
    zoom::settingsFile().deleteFile();
    const LV2_Feature* noScale[] = { &parentFeature, &resizeFeature, &mapFeature, nullptr };
    LV2UI_Widget widget = nullptr;
    setenv ("GDK_SCALE", "2", 1);
    host.width = host.height = 0;
    auto ui = zestbox_lv2::UiInstance::create (write, &host, &widget, noScale);
    unsetenv ("GDK_SCALE");
    for (int i = 0; ui != nullptr && i < 5; ++i)
        ui->idle();
    const auto asked = std::to_string (host.width) + " x " + std::to_string (host.height);
    check (asked == "1520 x 1200", "no ui:scaleFactor, GDK_SCALE=2: opens at 200 % and asks the host for " + asked);
    if (ui == nullptr)
        return;
    const auto window = (Window) reinterpret_cast<std::uintptr_t> (widget);
    XSync (display, False);
    const auto opened = sizeHints (display, window);
    check (opened == "min 1520 x 1200, max 1520 x 1200, natural 1520 x 1200", "its size hints say the same: " + opened);

    // The user picks 300 %, then 100 %, from the editor's menu.
    for (const int percent : { 300, 100 })
    {
        auto* shown = juce::Desktop::getInstance().getNumComponents() == 1 ? juce::Desktop::getInstance().getComponent (0) : nullptr;
        if (auto* editor = shown != nullptr ? dynamic_cast<ZestboxAudioProcessorEditor*> (shown->getChildComponent (0)) : nullptr)
            editor->chooseZoom (percent);
        for (int i = 0; i < 5; ++i)
            ui->idle();
        XSync (display, False);
        const auto size = std::to_string (760 * percent / 100) + " x " + std::to_string (600 * percent / 100);
        const auto askedNow = std::to_string (host.width) + " x " + std::to_string (host.height);
        const auto hints = sizeHints (display, window);
        check (askedNow == size && hints == "min " + size + ", max " + size + ", natural " + size,
               "zoomed to " + std::to_string (percent) + " %: asks for " + askedNow + ", hints " + hints);
    }
    ui.reset();
    zoom::settingsFile().deleteFile();
}

int main()
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        check (false, "opens the X display (run under xvfb-run)");
        return failures;
    }
    // A window manager would have made these atoms, which the framework reads back unchecked;
    // this connection stays open, so the bare server keeps them (as the plug-in host check does).
    for (const char* name : { "WM_STATE", "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "WM_CHANGE_STATE",
                              "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE",
                              "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                              "_NET_WM_ALLOWED_ACTIONS" })
        XInternAtom (display, name, False);
    const Window parent = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 800, 640, 0, 0, 0);
    XMapWindow (display, parent);
    XFlush (display);

    Host host;
    LV2UI_Resize resize { &host, [] (LV2UI_Feature_Handle handle, int w, int h) {
                             static_cast<Host*> (handle)->width = w;
                             static_cast<Host*> (handle)->height = h;
                             return 0;
                         } };
    LV2UI_Touch touch { &host, [] (LV2UI_Feature_Handle handle, std::uint32_t, bool) { ++static_cast<Host*> (handle)->touches; } };
    const LV2_Feature parentFeature { LV2_UI__parent, reinterpret_cast<void*> (parent) };
    const LV2_Feature resizeFeature { LV2_UI__resize, &resize };
    const LV2_Feature touchFeature { LV2_UI__touch, &touch };
    const LV2_Feature* features[] = { &parentFeature, &resizeFeature, &touchFeature, nullptr };
    const auto write = [] (LV2UI_Controller controller, std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer) {
        if (format == 0 && size == sizeof (float))
            static_cast<Host*> (controller)->writes.emplace_back (port, *static_cast<const float*> (buffer));
    };

    LV2UI_Widget widget = nullptr;
    const LV2_Feature* noParent[] = { &resizeFeature, nullptr };
    check (zestbox_lv2::UiInstance::create (write, &host, &widget, noParent) == nullptr,
           "without a parent window the UI declines instead of opening a window of its own");

    auto ui = zestbox_lv2::UiInstance::create (write, &host, &widget, features);
    check (ui != nullptr && widget != nullptr, "opens inside the host's window, without instance access");
    if (ui == nullptr)
        return failures;
    Window root = 0, windowParent = 0, *children = nullptr;
    unsigned int numChildren = 0;
    XQueryTree (display, (Window) reinterpret_cast<std::uintptr_t> (widget), &root, &windowParent, &children, &numChildren);
    if (children != nullptr)
        XFree (children);
    check (windowParent == parent, "its window is a child of the host's");
    check (host.width == 760 && host.height == 600, "asks the host for its size (" + std::to_string (host.width) + " x "
                                                          + std::to_string (host.height) + ")");

    // Port 7 is "drive" (the fourth control after four audio ports): a value from the host.
    const zestbox_lv2::PortLayout layout { 38 };
    const float drive = 14.0f;
    ui->portEvent (zestbox_lv2::kFirstControl + 3, sizeof (float), 0, &drive);
    for (int i = 0; i < 30; ++i) // about a second of idle calls: timers, repaints, the empty scope
    {
        ui->idle();
        juce::Thread::sleep (30);
    }
    check (host.writes.empty(), "a value the host sent is not echoed back as a port write");

    const float out = 99.0f, nan = std::nanf ("");
    ui->portEvent (layout.latency(), sizeof (float), 0, &out);
    ui->portEvent (zestbox_lv2::kFirstControl + 3, sizeof (float), 0, &nan);
    ui->idle();
    check (host.writes.empty(), "ports that are not parameters and NaN values are ignored");

    // The editor is the one component on the desktop; its only knob with a 0 to 24 range is Drive.
    juce::Slider* driveKnob = nullptr;
    if (juce::Desktop::getInstance().getNumComponents() == 1)
    {
        std::function<void (juce::Component&)> find = [&] (juce::Component& component) {
            if (auto* slider = dynamic_cast<juce::Slider*> (&component); slider != nullptr && slider->getMaximum() == 24.0)
                driveKnob = slider;
            for (auto* child : component.getChildren())
                find (*child);
        };
        find (*juce::Desktop::getInstance().getComponent (0));
    }
    check (driveKnob != nullptr && driveKnob->getValue() == 14.0,
           "the value the host sent shows in the editor (Drive knob at "
               + (driveKnob != nullptr ? std::to_string (driveKnob->getValue()) : std::string ("none")) + ")");
    if (driveKnob != nullptr)
    {
        // A press, a move to 6 dB and a release, as the mouse gives them.
        const auto centre = driveKnob->getLocalBounds().getCentre().toFloat();
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                      juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      driveKnob, driveKnob, juce::Time::getCurrentTime(), centre, juce::Time::getCurrentTime(), 1, false);
        driveKnob->mouseDown (press);
        driveKnob->setValue (6.0, juce::sendNotificationSync);
        driveKnob->mouseUp (press);
    }
    const bool wrote = ! host.writes.empty() && host.writes.back().first == zestbox_lv2::kFirstControl + 3
                       && host.writes.back().second == 6.0f;
    check (wrote && host.touches == 2, "a control the user moves is written to its port (drive "
                                           + (host.writes.empty() ? std::string ("none") : std::to_string (host.writes.back().second))
                                           + ") inside a touch gesture (" + std::to_string (host.touches) + " touch calls)");
    ui.reset();
    check (true, "closes");

    // A host that passes ui:scaleFactor 2 in its options gets the editor at 200 %, and is asked
    // for twice the size; a zoom the user chose (kept in the settings file) wins over it.
    LV2_URID_Map map { &host, mapUri };
    const float scale = 2.0f;
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, mapUri (&host, LV2_UI__scaleFactor), sizeof (float), mapUri (&host, LV2_ATOM__Float), &scale },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature { LV2_URID__map, &map };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature* scaledFeatures[] = { &parentFeature, &resizeFeature, &mapFeature, &optionsFeature, nullptr };
    const auto sizeAtScaleTwo = [&] {
        host.width = host.height = 0;
        auto scaled = zestbox_lv2::UiInstance::create (write, &host, &widget, scaledFeatures);
        for (int i = 0; scaled != nullptr && i < 5; ++i)
            scaled->idle();
        return std::to_string (host.width) + " x " + std::to_string (host.height);
    };
    zoom::settingsFile().deleteFile();
    const auto hostScaled = sizeAtScaleTwo();
    check (hostScaled == "1520 x 1200", "ui:scaleFactor 2 opens at 200 % and asks the host for " + hostScaled);
    zoom::writeChoice (zoom::settingsFile(), 100);
    const auto userChosen = sizeAtScaleTwo();
    check (userChosen == "760 x 600", "the user's saved 100 % wins over ui:scaleFactor 2: asks for " + userChosen);
    zoom::settingsFile().deleteFile();

    checkDesktopScaleAndSizeHints (display, write, host, parentFeature, resizeFeature, mapFeature);

    checkWithInstanceAccess (display, parent);
    checkScopeWithInstanceAccess (parentFeature);
    checkTicksFromTheWindowsRefresh (parentFeature);
    XDestroyWindow (display, parent);
    XCloseDisplay (display);
    return failures;
}
