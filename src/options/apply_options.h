// Applying the options sheet's copies after OK: the catalogue's header changes in memory (it
// reaches the file when the catalogue is closed), new font faces get font name records, a
// changed image folder gets its setting record, and the settings values come back for the
// shell to store in ProfileEnv. What the windows must do then (brushes, fonts, tab stops, the
// title index, the image viewer, repainting, laying the movie out again) comes back as effects;
// the drawing objects are the shell's.
//
// Every record is written before anything in the file refers to it, and the header that
// refers to it is written last, at close: a stop at any point leaves a file that loads with the
// old header or the new one, each naming fonts that exist, and the old image folder or the new.
// Records go where the store's writer places them (free space first), so a write cut off part
// way leaves the free space it was going into as it was.
#pragma once

#include "options/options_sheet.h"

namespace kv {

struct OptionsEffects {
    bool applied = false;        // false: nothing changed (a catalogue read by force)
    // Targets 0 .. targetsApplied - 1 took their colours and fonts; fewer than six when the font
    // names ran out of memory or a font name record could not be written (the remaining steps
    // were skipped).
    int targetsApplied = 0;
    bool backgroundChanged[kDisplayTargets] = {};  // recreate the brush (targets 1 and 2: the
                                                   // separator line may change)
    bool fontChanged[kFontTargets] = {};  // face or height differ: set the area's font and send
                                          // it to the target's window (target 2: repaint the
                                          // toolbar's date too)
    bool colourChanged = false;  // repaint the main window, the staff movie list, the search
                                 // window and the calendar
    bool tabStops = false;       // `MemoTabWidth4` changed: set the memo pane's tab stops again
    bool titleIndexAgain = false;  // `Genre2FollowsGenre1` changed: set the title index's
                                   // GenreFilterFollowsGenre1 from the settings, show the title
                                   // index again at its selected movie's slot (when there are
                                   // movies) and display that movie
    bool imageAgain = false;     // the folder, `AutoShowImage` or the display size changed: when
                                 // the displayed movie has an image, display it again from the
                                 // list that supplied it
    bool layout = false;         // lay the displayed movie out again (DisplayMovie with the
                                 // memo pane's record)
    bool folderFailed = false;   // the new image folder could not be stored; the old one stays
};

// Applies the copies of an OK'd sheet to the open catalogue and to *settings (the ProfileEnv
// values). A catalogue read by force takes nothing, and neither do the settings. Without an open
// catalogue only the settings change.
OptionsEffects ApplyOptions(const OptionsSheet& sheet, OptionSettings* settings);

}  // namespace kv
