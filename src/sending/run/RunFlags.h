#pragma once

// The send run's flags.
struct RunFlags
{
    bool StopRequested = false;   // the user asked the run to stop (Stop button)
    bool SendRunActive = false;   // a run is under way; the window locks send, import and settings
};
