/* Ids of the dialogs and menus of the options (the pages of the options property sheet) and of their controls, shared by
   options/win/options.rc, the window procedures and the core routines over the forms. windres reads
   this file too, so it holds only plain #defines. Controls whose numbers belong to a dialog's
   definition keep them; controls this program adds take numbers from this subsystem's range,
   2400 to 2499 (docs/dialogs.md). None yet. */
#ifndef KINOVAR_OPTIONS_RESOURCE_IDS_H
#define KINOVAR_OPTIONS_RESOURCE_IDS_H

#endif
