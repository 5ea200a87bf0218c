#pragma once

#include <string>

// The processor the benchmarks run on, as it names itself, with its family
// and model numbers: "Intel(R) Xeon(R) ... (family 6, model 106)".
std::string descriptionProcesseur();
