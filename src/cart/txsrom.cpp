// TxSROM (mapper 118): an MMC3 whose nametable page select is wired to bit 7 of the character banks
// instead of to the mirroring register, so a game picks each nametable quarter's page with its banks.
#include "cart/mmc3.h"

const MapperBoard txsrom_board = mmc3_family_board<Mmc3Nametables::by_character_banks>(118);
