#include "support/TestSupport.h"
class TestMosaicCrystal : public KirondelTest {
    Q_OBJECT
};
KIRONDEL_MODEL_TEST_MAIN(TestMosaicCrystal)
#include "tst_mosaiccrystal.moc"
