// Admissions booked with the customer service: the booking's customer as the patient (a known
// patient loaded, a new person's data copied), the customer's manager, the booking's consultant,
// and the booking taken by the saved stay.
#include "database/seed/demovisits.h"
#include "package/features/admission/bookings.h"
#include "package/features/admission/registrationrecord.h"
#include "tests/support/datamodulefixture.h"

#include <QTemporaryDir>

namespace {

class BookingsTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        state.Paths.WorkFolder = work.path();
        qndb::SeedDemoHospital(dm->MainConnection());
        record.NewVisitRecord();
    }
    QString Text(const char* name) { return record.Row().FieldByName(QString::fromLatin1(name)).AsString(); }

    QTemporaryDir work;
    TRegistrationRecord record;
};

TEST_P(BookingsTest, ABookingBringsItsCustomerAsThePatient) {
    // Customer 1 is patient 3: he is loaded.
    LoadBooking(record, 1);
    EXPECT_EQ(record.PatientId(), 3);
    EXPECT_EQ(Text("VAA05"), QStringLiteral("李晓燕"));
    // Customer 2 is nobody's patient yet: the person's data, and no patient.
    LoadBooking(record, 2);
    EXPECT_EQ(record.PatientId(), 0);
    EXPECT_EQ(record.Row().FieldByName(QStringLiteral("VAA01")).AsInteger(), 0);
    EXPECT_EQ(Text("VAA05"), QStringLiteral("周雨桐"));
    EXPECT_EQ(Text("VAA15"), QStringLiteral("330106199203150027"));
    EXPECT_EQ(Text("VAE64"), QStringLiteral("13700000001"));
    EXPECT_EQ(Text("VAE71"), QStringLiteral("13700000002"));
    EXPECT_EQ(Text("VAE70"), QStringLiteral("杭州市西湖区演示路6号"));
    EXPECT_EQ(record.Row().FieldByName(QStringLiteral("VAA12")).AsDateTime().date(), QDate(1992, 3, 15));
    EXPECT_GE(record.Row().FieldByName(QStringLiteral("VAE46")).AsInteger(), 33);
    // An unknown booking changes nothing.
    LoadBooking(record, 99);
    EXPECT_EQ(Text("VAA05"), QStringLiteral("周雨桐"));
}

TEST_P(BookingsTest, TheManagerTheConsultantAndTheBookingTaken) {
    EXPECT_TRUE(HasOpenBookings());
    const std::optional<TStaffName> manager = CustomerManager(2);
    ASSERT_TRUE(manager.has_value());
    EXPECT_EQ(manager->Id, 2);
    EXPECT_EQ(manager->Name, QStringLiteral("张敏"));
    EXPECT_FALSE(CustomerManager(99).has_value());
    EXPECT_FALSE(CustomerManagerLocked());
    state.Parameters.insert({800, 801001, 13, 1}, QStringLiteral("1"));
    EXPECT_TRUE(CustomerManagerLocked());

    // Customer 2's booking saved as an admission: the booking is taken, the customer is the patient.
    record.Mode().BookingId = 2;
    record.Mode().CustomerId = 2;
    LoadBooking(record, 2);
    record.Row().Edit();
    for (const auto& [field, value] :
         {std::pair{"BCK01B", QVariant(4)}, std::pair{"InDept", QVariant(QStringLiteral("内科"))},
          std::pair{"VAE68", QVariant(QStringLiteral("周母"))}, std::pair{"SCF01", QVariant(2)},
          std::pair{"SCA01", QVariant(2)}})
        record.Row().FieldByName(QString::fromLatin1(field)).SetValue(value);
    record.Row().Post();
    const TRegistrationRecord::TSaved saved = record.Save();
    qndb::Connection& db = dm->MainConnection();
    EXPECT_EQ(db.Run(QStringLiteral("SELECT SCF06 FROM SCF1 WHERE SCF01 = 2")).Value(0, 0).toInt(), 1);
    EXPECT_EQ(db.Run(QStringLiteral("SELECT VAA01 FROM SCA1 WHERE SCA01 = 2")).Value(0, 0).toInt(),
              saved.PatientId);
    EXPECT_EQ(
        db.Run(QStringLiteral("SELECT SCF01 FROM VAE1 WHERE VAE01 = ?"), {saved.VisitId}).Value(0, 0).toInt(),
        2);
    const std::optional<TStaffName> consultant = BookingConsultant(saved.VisitId);
    ASSERT_TRUE(consultant.has_value());
    EXPECT_EQ(consultant->Name, QStringLiteral("李娜"));
    // The other booking is still waiting; once it is taken too, none is.
    EXPECT_TRUE(HasOpenBookings());
    db.Run(QStringLiteral("UPDATE SCF1 SET SCF06 = 1"));
    EXPECT_FALSE(HasOpenBookings());
}

QN_DB_TEST_SUITE(BookingsTest);

} // namespace
