#pragma once

#include <gtest/gtest.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstring>
#include <functional>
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
    /** Makes features to offer beside the URID map (options, say), written with that map. */
    using FeatureMaker = std::function<std::vector<const LV2_Feature*> (LV2_URID_Map&)>;

    explicit Lv2TestHost (double sampleRate = 48000.0, int blockBound = 512, const FeatureMaker& extraFeatures = {})
        : bound (blockBound)
    {
        map.handle = this;
        map.map = [] (LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID {
            auto& known = static_cast<Lv2TestHost*> (handle)->uris;
            return known.emplace (uri, (LV2_URID) known.size() + 1).first->second;
        };
        mapFeature = { LV2_URID__map, &map };
        features = { &mapFeature };
        if (extraFeatures)
            for (const auto* feature : extraFeatures (map))
                features.push_back (feature);
        features.push_back (nullptr);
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

    /** The plug-in's state properties, by key URI, as a host stores them. */
    using Properties = std::map<std::string, std::string>;

    /** Restores a state that holds `text` under the framework wrapper's key. */
    LV2_State_Status restoreLegacy (const std::string& text) { return restore ({ { zestbox_lv2::kLegacyStateKey, text } }); }

    /** Restores the given properties (none: a state or preset with port values only). */
    LV2_State_Status restore (const Properties& properties)
    {
        restoring = properties;
        return plugin->restore (
            [] (LV2_State_Handle handle, std::uint32_t key, size_t* size, std::uint32_t* type, std::uint32_t* flags) -> const void* {
                auto& host = *static_cast<Lv2TestHost*> (handle);
                for (const auto& [uri, text] : host.restoring)
                {
                    if (key != host.map.map (&host, uri.c_str()))
                        continue;
                    *size = text.size() + 1;
                    *type = host.map.map (&host, "http://lv2plug.in/ns/ext/atom#String");
                    *flags = 0;
                    return text.c_str();
                }
                return nullptr;
            },
            this);
    }

    /** What the plug-in stores when the host saves a state. */
    Properties save()
    {
        Properties stored;
        savedInto = &stored;
        const auto status = plugin->save (
            [] (LV2_State_Handle handle, std::uint32_t key, const void* value, size_t size, std::uint32_t, std::uint32_t) {
                auto& host = *static_cast<Lv2TestHost*> (handle);
                for (const auto& [uri, urid] : host.uris)
                    if (urid == key)
                        (*host.savedInto)[uri] = std::string (static_cast<const char*> (value), strnlen (static_cast<const char*> (value), size));
                return LV2_STATE_SUCCESS;
            },
            this);
        EXPECT_EQ (status, LV2_STATE_SUCCESS);
        return stored;
    }

    int bound;
    LV2_URID_Map map {};
    LV2_Feature mapFeature {};
    std::vector<const LV2_Feature*> features;
    std::map<std::string, LV2_URID> uris;
    std::unique_ptr<zestbox_lv2::PluginInstance> plugin;
    zestbox_lv2::PortLayout layout { 0 };
    std::vector<float> controls;
    std::vector<std::string> ids;
    std::array<std::vector<float>, 2> inputs, outputs;
    float latency = -1.0f;
    float enabled = 1.0f;
    Properties restoring;
    Properties* savedInto = nullptr;
};
