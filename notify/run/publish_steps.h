// The run's publishing steps in their order. A new step is its class and one
// line of this list (with its settings and its dialog group).
#pragma once

#include <memory>
#include <vector>

#include "notify/run/publish_step.h"

class TransferHost;
struct MainSettings;

std::vector<std::unique_ptr<PublishStep>> BuildPublishSteps(StepOwner& owner, TransferHost& host,
                                                            const MainSettings& settings);
