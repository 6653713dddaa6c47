/*
 * Decides what a card says and offers from the project's state, the current job and the last
 * request, without drawing anything. A game that is being played overrides everything else;
 * otherwise a failed request replaces the project's own reason as the status line. The group calls
 * it once to measure a card and again to draw it, so equal inputs must give equal text.
 */
#include "ui/pages/unofficial_rules.h"

#include "engine/engine_runs.h"
#include "ui/kit/palette.h"

std::string unofficialRequestKey(const UnofficialProject& project) { return "u|" + project.id; }

UnofficialCardView unofficialCardView(const UnofficialProject& project, const BuildJobView& job,
                                      const RequestStatus& requests, bool endNow) {
  UnofficialCardView v;
  const bool failed = requests.failedKey == unofficialRequestKey(project);
  const bool missing = project.state == "missing";
  const bool ready = project.state == "ready";
  v.status = failed ? requests.failedMessage : project.reason;
  v.statusEntry = missing || failed ? PalErrorText : ready ? PalSuccessText : PalText;
  v.showExe = missing || ready;

  const UnofficialButton page{"Project page##u", ButtonQuiet, false, UnofficialAction::ProjectPage};
  if (job.busy && job.kind == "play" && job.gameId == project.id) {
    v.rows[0] = {{"Stop##u", ButtonDanger, false, UnofficialAction::Stop}};
    if (endNow) {
      v.rows[0].push_back({std::string(kEndNowLabel) + "##u", ButtonDanger, false, UnofficialAction::EndNow});
      v.status = kEndNowSentence;
      v.statusEntry = PalWarningText;
    }
    v.rows[1] = {page};
    return v;
  }
  // A running request disables the buttons that would start another one, while Play and the
  // project page stay available.
  const UnofficialButton change{"Change##u", ButtonSecondary, requests.running, UnofficialAction::ChooseExe};
  if (ready) {
    v.rows[0] = {{"Play##u", ButtonPrimary, false, UnofficialAction::Play}, change};
  } else {
    // Any state other than "ready" lands here. Only "missing" adds Change and, below, Forget,
    // because both act on a program chosen earlier.
    v.rows[0] = {{"Choose .exe##u", ButtonPrimary, requests.running, UnofficialAction::ChooseExe}};
    if (missing) v.rows[0].push_back(change);
  }
  if (missing || ready) v.rows[1] = {{"Forget exe##u", ButtonQuiet, requests.running, UnofficialAction::Forget}};
  v.rows[1].push_back(page);
  return v;
}
