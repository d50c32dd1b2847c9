#include "machine/character_sets.h"

CharacterSets character_sets;
