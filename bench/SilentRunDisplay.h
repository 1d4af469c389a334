#pragma once

#include "platform/CRunDisplay.h"

#include <string>

// A run display that shows nothing: the run-point benchmarks measure the run alone.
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
