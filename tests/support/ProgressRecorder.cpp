/*
 * Installs two static functions as progress services on construction and puts the previous ones
 * back on destruction. The counters are static, so a new recorder wipes the record of the one
 * before, and nested recorders must end in reverse order.
 */
#include "tests/support/ProgressRecorder.h"

std::vector<std::string> CProgressRecorder::texts;
int CProgressRecorder::polls = 0;
int CProgressRecorder::s_cancelAt = 0;
CProgressRecorder::Cancel CProgressRecorder::s_rule = CProgressRecorder::Cancel::kFromThenOn;

CProgressRecorder::CProgressRecorder(int cancelAtPoll, Cancel rule)
{
    texts.clear();
    polls = 0;
    s_cancelAt = cancelAtPoll;
    s_rule = rule;
    ProgressHandlers h;
    h.checkInterrupt = &Check;
    h.setBusyText = &Text;
    previous_ = SetProgressHandlers(h);
}

CProgressRecorder::~CProgressRecorder() { SetProgressHandlers(previous_); }

int CProgressRecorder::Check()
{
    ++polls;
    if (s_cancelAt <= 0) return 0;
    // With s_cancelAt 3, kOnlyThere cancels poll 3 alone, kFromThenOn polls 3, 4 and so on.
    return (s_rule == Cancel::kOnlyThere ? polls == s_cancelAt : polls >= s_cancelAt) ? 1 : 0;
}

void CProgressRecorder::Text(const std::string& text) { texts.push_back(text); }
