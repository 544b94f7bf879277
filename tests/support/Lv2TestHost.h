#pragma once

#include <gtest/gtest.h>
#include <lv2/urid/urid.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lv2/PluginInstance.h"

/** A minimal LV2 host around one PluginInstance: a URID map, every port connected to a buffer
    of its own (controls at the defaults the bundle data declares), and the legacy state key for
    restores. Message thread only, apart from run(). */
class Lv2TestHost
{
public:
    explicit Lv2TestHost (double sampleRate = 48000.0, int blockBound = 512)
        : bound (blockBound)
    {
        map.handle = this;
        map.map = [] (LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID {
            auto& known = static_cast<Lv2TestHost*> (handle)->uris;
            return known.emplace (uri, (LV2_URID) known.size() + 1).first->second;
        };
        mapFeature = { LV2_URID__map, &map };
        features = { &mapFeature, nullptr };
        plugin = std::make_unique<zestbox_lv2::PluginInstance> (sampleRate, features.data());

        auto& processor = plugin->getProcessor();
        layout = { (std::uint32_t) processor.getParameters().size() };
        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            controls.push_back (ranged->convertFrom0to1 (ranged->getDefaultValue()));
            ids.push_back (ranged->paramID.toStdString());
        }
        for (auto& channel : inputs)
            channel.assign ((size_t) bound * 4, 0.0f);
        for (auto& channel : outputs)
            channel.assign ((size_t) bound * 4, 0.0f);
        for (std::uint32_t c = 0; c < zestbox_lv2::kNumChannels; ++c)
        {
            plugin->connect (zestbox_lv2::kFirstAudioIn + c, inputs[c].data());
            plugin->connect (zestbox_lv2::kFirstAudioOut + c, outputs[c].data());
        }
        for (std::uint32_t i = 0; i < layout.numControls; ++i)
            plugin->connect (zestbox_lv2::kFirstControl + i, &controls[i]);
        plugin->connect (layout.latency(), &latency);
        plugin->connect (layout.enabled(), &enabled);
    }

    float& control (const std::string& id)
    {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id)
                return controls[i];
        ADD_FAILURE() << "no port " << id;
        static float none = 0.0f;
        return none;
    }

    /** The parameter's value as the processor's audio code reads it. */
    float parameter (const std::string& id)
    {
        return plugin->getProcessor().parameters.getRawParameterValue (id)->load();
    }

    /** Restores a state that holds `text` under the framework wrapper's key. */
    LV2_State_Status restoreLegacy (const std::string& text)
    {
        legacyText = text;
        return plugin->restore (
            [] (LV2_State_Handle handle, std::uint32_t key, size_t* size, std::uint32_t* type, std::uint32_t* flags) -> const void* {
                auto& host = *static_cast<Lv2TestHost*> (handle);
                if (key != host.map.map (&host, zestbox_lv2::kLegacyStateKey))
                    return nullptr;
                *size = host.legacyText.size() + 1;
                *type = host.map.map (&host, "http://lv2plug.in/ns/ext/atom#String");
                *flags = 0;
                return host.legacyText.c_str();
            },
            this);
    }

    int bound;
    LV2_URID_Map map {};
    LV2_Feature mapFeature {};
    std::array<const LV2_Feature*, 2> features {};
    std::map<std::string, LV2_URID> uris;
    std::unique_ptr<zestbox_lv2::PluginInstance> plugin;
    zestbox_lv2::PortLayout layout { 0 };
    std::vector<float> controls;
    std::vector<std::string> ids;
    std::array<std::vector<float>, 2> inputs, outputs;
    float latency = -1.0f;
    float enabled = 1.0f;
    std::string legacyText;
};
