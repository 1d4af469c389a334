#pragma once

#include "platform/CRunDisplay.h"

#include <string>

// A run display that shows nothing: the run alone, for benchmarks and tests
// that look only at its results.
class CSilentRunDisplay : public CRunDisplay
{
public:
    void Attach(const CRunProgress&) override {}
    void Detach() override {}
    void ShowStatus(const std::string&) override {}
    void ShowRun(const std::string&, int, int) override {}
    void ShowProgress() override {}
    void ShowError(const std::string&, const std::string&) override {}
};
