/*
 * Checks the settings that a newly built ConsoleProcessor reports before anything has changed
 * them.
 */
#include "processor/ConsoleProcessor.h"

#include <gtest/gtest.h>

TEST (Parametres, InstanceNeuve)
{
    ConsoleProcessor p;
    const auto r = p.lireReglages();
    EXPECT_FALSE (r.micro);
    EXPECT_EQ (r.gainMicro, 40.0f);
    EXPECT_EQ (r.poussee(), 0.0);
}
