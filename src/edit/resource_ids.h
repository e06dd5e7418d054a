/* Ids of the dialogs and menus of editing (the movie dialog, memo, staff information, aliases, item names and the genre tree) and of their controls, shared by
   edit/win/edit.rc, the window procedures and the core routines over the forms. windres reads
   this file too, so it holds only plain #defines. Controls whose numbers belong to a dialog's
   definition keep them; controls this program adds take numbers from this subsystem's range,
   2300 to 2399 (docs/dialogs.md). None yet. */
#ifndef KINOVAR_EDIT_RESOURCE_IDS_H
#define KINOVAR_EDIT_RESOURCE_IDS_H

#endif
