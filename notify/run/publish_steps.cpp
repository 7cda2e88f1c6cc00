#include "notify/run/publish_steps.h"

#include "notify/session/ftp_session.h"
#include "notify/session/smtp_session.h"
#include "notify/session/url_session.h"

std::vector<std::unique_ptr<PublishStep>> BuildPublishSteps(StepOwner& owner, TransferHost& host,
                                                            const MainSettings& settings) {
  std::vector<std::unique_ptr<PublishStep>> steps;
  steps.push_back(std::make_unique<FtpSession>(owner, host, settings));
  steps.push_back(std::make_unique<SmtpSession>(owner, host, settings));
  steps.push_back(std::make_unique<UrlSession>(owner, host, settings));
  return steps;
}
