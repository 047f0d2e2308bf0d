// Tones to WAV files in the program folder and the system's exclamation sound.
#include "display/input/pchdata.h"
#include <mmsystem.h>
#include "draw/exepath.h"
#include "util/pcdir.h"

// Maps a tone and duration to a sound and hands it to player, which mgr_SetPlaySound replaces, or
// resets when given null. mgr_hSound tries the special pairs from top to bottom, and what is left
// ends at chime5.wav, for instance tone 1500 with duration 7. Nothing plays while soundon is off.
static BOOL play_default(const char* name, HMODULE mod, DWORD flags) { return PlaySoundA(name, mod, flags); }
static mgr_playfn player = play_default;

void mgr_SetPlaySound(mgr_playfn fn) { player = fn ? fn : play_default; }

static void play_file(const char* file, bool async)
{
    char path[129];
    if (!pcdir_Join(path, sizeof path, get_exe_path(), file))
        return;
    // Without SND_ASYNC the caller is held until the sound has finished.
    player(path, nullptr, SND_FILENAME | (async ? SND_ASYNC : 0));
}

void mgr_hSound(unsigned tone, unsigned duration)
{
    if (!pchdatastruc.soundon)
        return;
    if (tone == 1500) {
        if (duration >= 50)
            return play_file("chime50.wav", false);
        if (duration == 1) {
            player("SystemExclamation", nullptr, SND_ASYNC);
            return;
        }
        if (duration == 5)
            return play_file("chime10.wav", true);
    }
    // These pairs stay silent; the same tones with another duration play chime5.wav.
    if ((tone == 1191 || tone == 1001 || tone == 750) && duration == 5)
        return;
    if (tone == 751) {
        switch (duration) {
        case 5: return play_file("chime10r.wav", true);
        case 6: return play_file("classic.wav", true);
        case 7: return play_file("click.wav", false);
        case 8: return play_file("none.wav", false);
        case 9: return play_file("click_s.wav", false);
        default: break;
        }
    }
    play_file("chime5.wav", true);
}
