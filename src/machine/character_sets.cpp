// The record of the two character sets of a board such as MMC5, which the renderer draws from.
#include "machine/character_sets.h"

CharacterSets character_sets;
