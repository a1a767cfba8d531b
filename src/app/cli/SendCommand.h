#pragma once

#include "app/cli/SendOptions.h"

class ConsoleWindow;
struct ProgramState;

// Exit statuses of postello-send.
namespace SendExit {
inline constexpr int Sent = 0;
inline constexpr int MailFailed = 1;
inline constexpr int BadInput = 2;
inline constexpr int Interrupted = 130;
}

// One mailing from the command line: does with the headless window what a user does with
// the window (settings loaded, language, import, mail text, options, range, send) through
// the very routines the window's handlers call, and turns the run's end into an exit
// status. Progress and messages go to the window's console.
class SendCommand
{
public:
    SendCommand(SendOptions options, ConsoleWindow &ui, ProgramState &st);

    // Runs the whole mailing; returns one of SendExit.
    [[nodiscard]] int run();

private:
    [[nodiscard]] bool checkFiles();
    void startWindow();
    [[nodiscard]] bool importAddresses();
    [[nodiscard]] bool loadMailText();
    [[nodiscard]] bool setRange();
    void setMailOptions();
    [[nodiscard]] int sendRange();
    int refuse(const QString &reason);

    SendOptions m_options;
    ConsoleWindow &m_ui;
    ProgramState &m_st;
    int m_first = 0;
    int m_last = 0;
};
