// A save of files together stopped at one of its steps, as a kill stops it.
#pragma once

#include "platform/SaveTogether.h"

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs `save` in a child process that ends at once, as a kill would end it,
// when its save together reaches `step` for the file `index`. True when the
// child ended there. With `failedRename`, the rename of that file fails first,
// as a full disk would make it fail.
inline bool SaveStoppedAt(platform::SaveTogetherStep step, int index, const std::function<void()>& save,
                          int failedRename = -1)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        platform::SetSaveTogetherHook([step, index, failedRename](platform::SaveTogetherStep s, int i) {
            if (s == step && i == index)
                ::_exit(9);
            return !(s == platform::SaveTogetherStep::Rename && i == failedRename);
        });
        save();
        ::_exit(0);
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 9;
}
