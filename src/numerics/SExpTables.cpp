#include "numerics/SExpTables.h"

#include "numerics/SDoubleDouble.h"

SExpTables SExpTables::Make()
{
    SExpTables tables;
    const SDoubleDouble ln2 = SDoubleDouble::Ln2();
    for (int j = 0; j < Size; ++j) {
        const SDoubleDouble power =
            SDoubleDouble::ExpOfSmall(SDoubleDouble::Multiply(ln2, {static_cast<double>(j) / Size, 0.0}));
        tables.powerHi[static_cast<std::size_t>(j)] = power.hi;
        tables.powerLo[static_cast<std::size_t>(j)] = power.lo;
        if (j % FineSize == 0) {
            tables.coarseHi[static_cast<std::size_t>(j / FineSize)] = power.hi;
            tables.coarseLo[static_cast<std::size_t>(j / FineSize)] = power.lo;
        }
        if (j < FineSize) {
            tables.fineHi[static_cast<std::size_t>(j)] = power.hi;
            tables.fineLo[static_cast<std::size_t>(j)] = power.lo;
        }
    }
    tables.stepsPerUnit = Size / ln2.hi;
    tables.stepHi = ln2.hi / Size;
    tables.stepLo = ln2.lo / Size;
    return tables;
}

const SExpTables ExpTables = SExpTables::Make();
