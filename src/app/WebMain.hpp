// The browser game: the page's canvas, sound, vibration and saves around the same game as the
// desktop, driven by the browser's animation frames.
#pragma once

extern "C" {

/// Answers one read-only automation command for the page's scripts and the browser tests, e.g.
/// {"cmd": "find", "type": "LevelManager"}, {"cmd": "values"}, {"cmd": "logs"},
/// {"cmd": "haptics"}, {"cmd": "scene"}: the same JSON the automation driver answers (see
/// docs/automation.md). Commands that step time or change input are refused, since the browser
/// runs the frames. The text stays valid until the next call; before the game has started the
/// answer is {"ok": false, ...}.
const char* pc_query(const char* json);

/// Write-backs of the save folder to IndexedDB still running or waiting (0 when everything the
/// game saved is stored).
int pc_pending_saves();
}
