#include "support/mail_headers.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <regex>
#include <sstream>

namespace tests {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

std::string RunPythonProcess(const QStringList& arguments, const std::string& input) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start("/usr/bin/python3", arguments);
  if (!process.waitForStarted(10000)) {
    ADD_FAILURE() << "cannot start /usr/bin/python3";
    return {};
  }
  process.write(input.data(), static_cast<qint64>(input.size()));
  process.closeWriteChannel();
  if (!process.waitForFinished(30000)) {
    ADD_FAILURE() << "python3 did not end";
    process.kill();
    process.waitForFinished(5000);
  }
  EXPECT_EQ(process.exitCode(), 0) << "python3 failed";
  return process.readAllStandardOutput().toStdString();
}

}  // namespace

std::string DecodedHeaders::Value(const std::string& name) const {
  for (const auto& [n, v] : fields) {
    if (Lower(n) == Lower(name)) return v;
  }
  return {};
}

int DecodedHeaders::Count(const std::string& name) const {
  int count = 0;
  for (const auto& field : fields) count += Lower(field.first) == Lower(name);
  return count;
}

DecodedHeaders ReadDecodedHeaders(const std::string& output) {
  DecodedHeaders headers;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("field ", 0) == 0) {
      const std::size_t colon = line.find(": ", 6);
      headers.fields.emplace_back(line.substr(6, colon - 6), colon == std::string::npos ? "" : line.substr(colon + 2));
    } else if (line.rfind("date: ", 0) == 0) {
      headers.date = line.substr(6);
    } else if (line.rfind("defect", 0) == 0) {
      headers.defects.push_back(line.substr(line[6] == ' ' ? 7 : 6));
    }
  }
  return headers;
}

DecodedHeaders DecodeMailHeaders(const std::string& mail) {
  return ReadDecodedHeaders(RunPythonProcess({TAVEK_SOURCE_DIR "/tests/support/mail_headers.py"}, mail));
}

std::string RunPython(const std::string& code, const std::vector<std::string>& args) {
  QStringList arguments{"-c", QString::fromStdString(code)};
  for (const std::string& a : args) arguments << QString::fromStdString(a);
  return RunPythonProcess(arguments, {});
}

std::string WithoutDateAndMessageId(const std::string& mail) {
  static const std::regex kDate(
      "Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{1,2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4} "
      "[0-9]{2}:[0-9]{2}:[0-9]{2} [+-][0-9]{4}\r\n");
  static const std::regex kMessageId("Message-ID: <[0-9a-f]{32}@[A-Za-z0-9.-]+>\r\n");
  const std::size_t headerEnd = mail.find("\r\n\r\n");
  std::string rest;
  int dates = 0;
  int ids = 0;
  std::size_t pos = 0;
  while (pos < mail.size()) {
    std::size_t end = mail.find("\r\n", pos);
    end = end == std::string::npos ? mail.size() : end + 2;
    const std::string line = mail.substr(pos, end - pos);
    const bool inHeader = headerEnd == std::string::npos || pos <= headerEnd;
    if (inHeader && line.rfind("Date: ", 0) == 0) {
      EXPECT_TRUE(std::regex_match(line, kDate)) << line;
      ++dates;
    } else if (inHeader && line.rfind("Message-ID: ", 0) == 0) {
      EXPECT_TRUE(std::regex_match(line, kMessageId)) << line;
      ++ids;
    } else {
      rest += line;
    }
    pos = end;
  }
  EXPECT_EQ(dates, 1) << mail;
  EXPECT_EQ(ids, 1) << mail;
  return rest;
}

}  // namespace tests
