#include "processor/Reglages.h"

#include <algorithm>

double pousseePreampli (bool micro, double gainLigne, double gainMicro)
{
    if (micro)
        return (std::min (std::max (gainMicro, 20.0), 80.0) - 20.0) * 0.3 + 8.0;

    return std::min (std::max (gainLigne, -10.0), 20.0);
}

double Reglages::poussee() const
{
    return pousseePreampli (micro, gainLigne, gainMicro);
}
