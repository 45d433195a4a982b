#include "PageHost.h"

#include <emscripten.h>

#include <utility>

#include "run/MissingConstraint.h"

namespace {

// Each hands the bytes of a text to the page's host object (Module.host in
// the worker), which decodes them as UTF-8, a stand-in for each byte that is
// not part of a character, as the window shows names.
EM_JS(void, tessary_host_caption, (const char* text, size_t size),
      { Module.host.caption(HEAPU8.slice(text, text + size)); });
EM_JS(void, tessary_host_failure,
      (const char* text, size_t size, const char* advice, size_t adviceSize), {
        Module.host.failure(HEAPU8.slice(text, text + size),
                            HEAPU8.slice(advice, advice + adviceSize));
      });
EM_JS(void, tessary_host_notice, (const char* text, size_t size),
      { Module.host.notice(HEAPU8.slice(text, text + size)); });
EM_JS(void, tessary_host_ended, (), { Module.host.ended(); });
// The run waits here, its stack set aside, until the page answers: 0 Yes,
// 1 Yes to All, 2 Add Missing to File, 3 No.
EM_ASYNC_JS(int, tessary_host_ask, (const char* text, size_t size),
            { return await Module.host.ask(HEAPU8.slice(text, text + size)); });

enum PageAnswer { kYes = 0, kYesToAll = 1, kAddMissing = 2, kNo = 3 };

}  // namespace

namespace tessary::web {

bool PageHost::ReadAndSetRanOnce() { return std::exchange(ranOnce_, true); }

void PageHost::ClearRanOnce() { ranOnce_ = false; }

void PageHost::SetCaption(const std::string& caption) {
  tessary_host_caption(caption.data(), caption.size());
}

RunHost::MissingAnswer PageHost::AskAboutMissing(const MissingConstraint& missing) {
  if (yesToAll_) return MissingAnswer::Continue;
  const std::string text = CoverageQuestion(missing);
  switch (tessary_host_ask(text.data(), text.size())) {
    case kYesToAll:
      yesToAll_ = true;
      return MissingAnswer::Continue;
    case kAddMissing:
      return MissingAnswer::AddAll;
    case kNo:
      return MissingAnswer::Stop;
    default:
      return MissingAnswer::Continue;
  }
}

void PageHost::EndProgram() { tessary_host_ended(); }

void PageHost::ReportFailure(const std::string& message, const std::string& advice) {
  tessary_host_failure(message.data(), message.size(), advice.data(), advice.size());
  EndProgram();
}

void PageHost::Notice(const std::string& message) {
  tessary_host_notice(message.data(), message.size());
}

}  // namespace tessary::web
