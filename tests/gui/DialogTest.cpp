#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "gui/FrontendFixture.h"

namespace kv8::gui::testing {
namespace {

using DialogTest = FrontendFixture;

QMessageBox* ErrorBox(Frontend& frontend) {
  return qobject_cast<QMessageBox*>(frontend.Find("", "ErrorBox"));
}

TEST_F(DialogTest, TheErrorBoxShowsTheMessageOnTopAndClosingShowsTheOneBeneath) {
  BuildAndRun();
  QMessageBox* box = ErrorBox(*frontend);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isVisible());
  loop.Post([this] {
    model.ShowErrorBox("'x' is not a valid integer value");
    model.ShowErrorBox("'y' is not a valid integer value");
  });
  // The front end may draw the first message before the second arrives; the newest ends on top.
  ASSERT_TRUE(WaitFor([&] {
    return box->isVisible() && box->text() == QStringLiteral("'y' is not a valid integer value");
  }));
  // The tool thread goes on while the box is shown.
  EXPECT_TRUE(OnToolThread(loop, [this] { return model.ErrorBoxShown(); }));

  box->button(QMessageBox::Ok)->click();
  EXPECT_TRUE(WaitFor([&] {
    return box->isVisible() && box->text() == QStringLiteral("'x' is not a valid integer value");
  }));
  box->button(QMessageBox::Ok)->click();
  EXPECT_TRUE(WaitFor([&] { return !box->isVisible(); }));
  EXPECT_FALSE(OnToolThread(loop, [this] { return model.ErrorBoxShown(); }));
}

// What the user does in the dialog: type the file's path into its name field.
bool TypeFileName(QFileDialog& dialog, const QString& path) {
  auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (name == nullptr) return false;
  name->setText(path);
  return true;
}

class FileDialogTest : public FrontendFixture {
 protected:
  // Opens a file dialog (the firmware image's unless named) as the logic does: it returns at
  // once; the answer comes later.
  QFileDialog* OpenByTheLogic(std::string_view name = "OpenDialog2",
                              std::string_view form = "Form1") {
    const std::string qualified =
        form == "Form1" ? std::string(name) : std::string(form) + "." + std::string(name);
    loop.Post([this, qualified] {
      model.Get(qualified).Execute(
          [this](const std::string& path) {
            std::lock_guard lock(mutex);
            answer = "accepted " + path;
          },
          [this] {
            std::lock_guard lock(mutex);
            answer = "cancelled";
          });
    });
    // The dialog is made when the logic opens it.
    QFileDialog* dialog = nullptr;
    const bool shown = WaitFor([&] {
      dialog = Find<QFileDialog>(name, form);
      return dialog != nullptr && dialog->isVisible();
    });
    return shown ? dialog : nullptr;
  }

  std::optional<std::string> Answer() {
    std::lock_guard lock(mutex);
    return answer;
  }

  std::mutex mutex;
  std::optional<std::string> answer;
};

TEST_F(FileDialogTest, AcceptingAFileHandsItsPathToTheLogic) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString image = folder.filePath(QStringLiteral("drive.bin"));
  QFile file(image);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  BuildAndRun();

  QPointer<QFileDialog> dialog = OpenByTheLogic();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral(".bin (*.bin)")});
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  ASSERT_TRUE(TypeFileName(*dialog, image));
  static_cast<QDialog*>(dialog)->accept();  // the dialog's own check of the choice runs
  ASSERT_TRUE(WaitFor([&] { return Answer().has_value(); }));
  EXPECT_EQ(*Answer(), "accepted " + image.toStdString());
  EXPECT_FALSE(OnToolThread(loop, [this] { return model.Get("OpenDialog2").DialogOpen(); }));
  EXPECT_TRUE(WaitFor([&] { return dialog.isNull(); }));  // closed by the logic, and gone
}

// Saving the traffic is usually to a new file: the log window's dialog takes a name that does
// not exist yet, adds the .txt the user left out, and asks before overwriting a file.
TEST_F(FileDialogTest, TheLogDialogAcceptsANewNameWithItsDefaultExtension) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  BuildAndRun();

  QPointer<QFileDialog> dialog = OpenByTheLogic("OpenDialog3", "Form2");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
  EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("txt"));
  ASSERT_TRUE(TypeFileName(*dialog, folder.filePath(QStringLiteral("session"))));
  static_cast<QDialog*>(dialog)->accept();  // the dialog's own check of the choice runs
  ASSERT_TRUE(WaitFor([&] { return Answer().has_value(); }));
  EXPECT_EQ(*Answer(), "accepted " + folder.filePath(QStringLiteral("session.txt")).toStdString());
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("session.txt"))));
}

TEST_F(FileDialogTest, CancellingTellsTheLogic) {
  BuildAndRun();
  QFileDialog* dialog = OpenByTheLogic();
  ASSERT_NE(dialog, nullptr);
  dialog->reject();
  ASSERT_TRUE(WaitFor([&] { return Answer().has_value(); }));
  EXPECT_EQ(*Answer(), "cancelled");
}

TEST_F(FileDialogTest, ADialogTheLogicKeepsOpenComesBack) {
  // The CanClose handler refuses the file: the platform's dialog stays open.
  model.Get("OpenDialog2").handlers.onCanClose = [](bool& canClose) { canClose = false; };
  QTemporaryDir folder;
  const QString image = folder.filePath(QStringLiteral("refused.bin"));
  QFile file(image);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  BuildAndRun();

  QFileDialog* dialog = OpenByTheLogic();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(TypeFileName(*dialog, image));
  static_cast<QDialog*>(dialog)->accept();  // the dialog's own check of the choice runs
  EXPECT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
  EXPECT_TRUE(OnToolThread(loop, [this] { return model.Get("OpenDialog2").DialogOpen(); }));
  EXPECT_FALSE(Answer().has_value());
}

// What watches a folder in this process: file dialogs and their file-system watchers.
int FolderWatchers() {
  int count = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    count += static_cast<int>(qobject_cast<QFileDialog*>(window) != nullptr);
    count += static_cast<int>(window->findChildren<QFileDialog*>().size());
    count += static_cast<int>(window->findChildren<QFileSystemWatcher*>().size());
  }
  return count;
}

// A file dialog watches its folder; one made at start-up would re-read the working directory
// whenever a file there changes, for the whole run.
TEST_F(FileDialogTest, NothingWatchesAFolderUntilTheLogicOpensADialogAndAfterItCloses) {
  BuildAndRun();
  QTest::qWait(100);
  EXPECT_EQ(FolderWatchers(), 0);
  for (const char* name : {"OpenDialog1", "SaveDialog1", "OpenDialog2"}) {
    QObject* closed = Find(name);
    ASSERT_NE(closed, nullptr) << name;
    EXPECT_EQ(closed->objectName(), QString::fromUtf8(name));
  }

  QPointer<QFileDialog> dialog = OpenByTheLogic();
  ASSERT_NE(dialog, nullptr);
  EXPECT_GT(FolderWatchers(), 0);
  dialog->reject();
  ASSERT_TRUE(WaitFor([&] { return Answer().has_value(); }));
  EXPECT_TRUE(WaitFor([&] { return dialog.isNull(); }));
  EXPECT_EQ(FolderWatchers(), 0);
  EXPECT_NE(Find("OpenDialog2"), nullptr);
}

}  // namespace
}  // namespace kv8::gui::testing
