#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <type_traits>
#include <utility>

// A framework parameter that never stores a value that is not a finite
// number: hosts, typed texts and restored states can all hand it a NaN or an
// infinity, which it refuses, keeping its current value. It stores the value
// exactly as the framework class would.
template <class Base>
class ParametreFini : public Base
{
public:
    template <class... Args>
    explicit ParametreFini (Args&&... args)
        : Base (std::forward<Args> (args)...),
          valeur (static_cast<const juce::AudioProcessorParameter&> (*this).getDefaultValue())
    {
    }

    float getValue() const override { return valeur.load (std::memory_order_relaxed); }

    void setValue (float v) override
    {
        if (! std::isfinite (v))
            return;

        if constexpr (std::is_same_v<Base, juce::AudioParameterBool>)
            valeur.store (v, std::memory_order_relaxed);
        else
            valeur.store (this->convertTo0to1 (this->convertFrom0to1 (v)), std::memory_order_relaxed);
    }

private:
    std::atomic<float> valeur;
};

// A float parameter whose typed text follows the framework's parsing, except
// that a text reading as NaN or an infinity leaves the value where it is.
class ParametreReel : public ParametreFini<juce::AudioParameterFloat>
{
public:
    using ParametreFini<juce::AudioParameterFloat>::ParametreFini;

    float getValueForText (const juce::String& texte) const override
    {
        const float v = texte.getFloatValue();
        return std::isfinite (v) ? convertTo0to1 (v) : getValue();
    }
};

using ParametreChoix = ParametreFini<juce::AudioParameterChoice>;
using ParametreBascule = ParametreFini<juce::AudioParameterBool>;
